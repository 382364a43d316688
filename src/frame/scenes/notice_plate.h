#pragma once
// A notice that reads on any raster: its text on a dark plate of its own. The rasters run from
// white to black through every colour, so a text drawn straight over them is lost somewhere on
// each; on the plate, white or light text keeps a contrast of at least 4.5 to 1 (the common
// guideline for text) whatever lies behind.

#include <string>

#include "engine/core/math.h"
#include "frame/scenes/ui_builder.h"

namespace scenes {

/// The plate's colour: near black, so opaque that white behind it still gives light text a
/// contrast above 4.5.
inline constexpr engine::Color kNoticePlateColor = rgb(0x141a26, 0.86f);

/// A notice under `parent`: a node `name` placed by `anchor`, `size` and `position` that shows
/// the plate, and its child "Text" with `text` at `fontSize` in `color`. Returns the node.
engine::GameObject& buildNotice(engine::GameObject& parent, std::string name, Anchor anchor,
                                engine::Vec2 size, engine::Vec2 position, std::string text,
                                int fontSize, engine::Color color);

}  // namespace scenes
