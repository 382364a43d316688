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
    /// A copy of the whole picture (flip variant `flip`) resized to `width` x `height`, for
    /// software targets: their scaled blits with blending take a slow per-pixel path, while a
    /// copy made once draws one to one. Null when it should not be made now: too big, over this
    /// frame's `budget` (pixels, lowered by what is made), or the picture's size keeps changing
    /// (an animated scale), in which case the caller draws scaled.
    SDL_Texture* resized(const Texture& owner, const TargetNative& target, int flip, int width,
                         int height, uint64_t frame, long& budget);

    /// A texture holding `surface` (taken over; any format).
    static TexturePtr fromSurface(SDL_Surface* surface);

    SDL_Surface* surface = nullptr;  // decoded pixels, SDL_PIXELFORMAT_RGBA32
    bool decodeTried = false;
    bool opaque = false;  // every pixel has alpha 255: drawn without blending when untinted
    struct Resized {
        int flip;
        int width, height;
        SDL_Texture* texture;
        uint64_t lastUse;
    };
    struct PerTarget {
        uint64_t serial = 0;
        std::array<SDL_Texture*, 4> variants{};
        std::vector<Resized> resized;
        uint64_t lastMade = 0;   // frame of the last resized copy made
        int streak = 0;          // consecutive frames that made one
        uint64_t calmUntil = 0;  // no copies before this frame (its size keeps changing)
    };
    PerTarget* slotFor(const TargetNative& target, bool create);
    std::vector<PerTarget> targets;
};

}  // namespace engine::detail
