#pragma once
// Engine-internal: what a Texture holds of SDL. Only the drawing code includes this.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace engine::detail {

struct TargetNative;

/// Flip variants of a GPU texture: bit 0 mirrors left-right, bit 1 top-bottom. The software
/// renderer draws flipped copies (SDL_RenderCopyEx with a flip) tens of times slower than plain
/// ones, so mirrored and half-turned pictures are drawn from flipped copies made once.
enum FlipBits : int { kFlipNone = 0, kFlipX = 1, kFlipY = 2 };

struct TextureNative {
    ~TextureNative();

    /// Decodes the pixels if that has not been tried yet; false if there are none.
    bool decode(const Texture& owner);
    /// The GPU texture of this picture (flip variant `flip`) for `target`, made on first use.
    SDL_Texture* gpu(const Texture& owner, const TargetNative& target, int flip);

    /// A texture holding `surface` (taken over; any format).
    static TexturePtr fromSurface(SDL_Surface* surface);

    SDL_Surface* surface = nullptr;  // decoded pixels, SDL_PIXELFORMAT_RGBA32
    bool decodeTried = false;
    bool opaque = false;  // every pixel has alpha 255: drawn without blending when untinted
    struct PerTarget {
        uint64_t serial = 0;
        std::array<SDL_Texture*, 4> variants{};
    };
    std::vector<PerTarget> targets;
};

}  // namespace engine::detail
