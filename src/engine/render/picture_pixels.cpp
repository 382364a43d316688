/*
 * Gives a texture's pixels as tightly packed RGBA bytes. A texture without a file is copied from
 * its surface; otherwise the file is decoded again, converted to RGBA32 and copied, and the
 * temporary surfaces are freed.
 */
#include "engine/render/picture_pixels.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/texture_native.h"

namespace engine {
namespace {

std::optional<PicturePixels> copyOf(const SDL_Surface* s) {
    // The copy below assumes four bytes per pixel in R, G, B, A order, so other formats give
    // nothing.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return std::nullopt;
    PicturePixels p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Row by row, because a surface's pitch may be larger than width times 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return p;
}

}  // namespace

std::optional<PicturePixels> readPicturePixels(const Texture& texture) {
    if (texture.file().empty()) return copyOf(texture.native().surface);
    const std::string path = texture.file().string();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        log("picture could not be read: " + path);
        return std::nullopt;
    }
    SDL_Surface* s = texture.file().extension() == ".png"
                         ? IMG_Load_RW(rw, 1)
                         : IMG_LoadSizedSVG_RW(rw, texture.width(), texture.height());
    // IMG_Load_RW closes the stream itself because of its argument 1; the SVG loader leaves it
    // open.
    if (texture.file().extension() != ".png") SDL_RWclose(rw);
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!rgba) {
        log("picture could not be decoded: " + path + " (" + IMG_GetError() + ")");
        return std::nullopt;
    }
    std::optional<PicturePixels> out = copyOf(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
