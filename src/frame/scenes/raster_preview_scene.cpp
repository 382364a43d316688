// "RasterPreview": the training frame with no game, to look at a raster under the HUD. Its start
// button only shrinks the panel; the countdown and the end of the run work as in any game.

#include "engine/core/scene.h"
#include "frame/bot/start_button_bot.h"
#include "frame/scenes/frame_scenes.h"
#include "frame/scenes/game_frame.h"

namespace scenes {
namespace {

void buildRasterPreview(engine::Scene& scene, const SceneConfig& config) {
    GameFrameOptions options;
    options.title = "光栅预览";
    options.rowTitles = {"时间"};
    buildGameFrame(scene, options, config);
}

// No game to play: only the start button to press.
std::unique_ptr<engine::InputSource> makeRasterPreviewBot(const peepster::BotSkill&) {
    return std::make_unique<peepster::StartButtonBot>();
}

}  // namespace
}  // namespace scenes

const peepster::GameEntry peepster::kRasterPreviewScene{"RasterPreview", scenes::buildRasterPreview,
                                                        scenes::makeRasterPreviewBot};
