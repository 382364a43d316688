#pragma once
// The frame's own scenes: "Main", the idle scene, and "RasterPreview", the frame without a game.

#include "frame/game_entry.h"

namespace peepster {

/// "Main": the idle scene with the host's receiver on "GameRoot". No bot: there is nothing to play.
extern const GameEntry kMainScene;
/// "RasterPreview": the training frame alone; its bot presses the start button.
extern const GameEntry kRasterPreviewScene;

}  // namespace peepster
