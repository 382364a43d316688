#pragma once
// A picture's pixels as plain bytes, for code that measures what a picture shows (the raster's
// period, a spiral's arms) rather than drawing it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

/// RGBA bytes, rows top first, 4 bytes per pixel, no padding.
struct PicturePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// The pixels of `texture` at its decoded size (an SVG rasterised as the renderer would), read
/// afresh from its file, or from its decoded pixels for a picture made from pixels. None (with
/// a log line) if it cannot be decoded. Costs a decode: for tools, not for frames.
std::optional<PicturePixels> readPicturePixels(const Texture& texture);

}  // namespace engine
