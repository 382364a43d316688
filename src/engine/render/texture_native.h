#pragma once
// Engine-internal: what a Texture holds of SDL. Only the drawing code includes this.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace engine::detail {

struct TargetNative;

/// Flip variants of a picture: bit 0 mirrors left-right, bit 1 top-bottom. The software
/// renderer draws flipped copies (SDL_RenderCopyEx with a flip) tens of times slower than plain
/// ones, so mirrored and half-turned pictures are drawn from flipped copies made once.
enum FlipBits : int { kFlipNone = 0, kFlipX = 1, kFlipY = 2 };

/// Frames a flipped or resized copy may go undrawn before it is dropped (1 s at 60 fps): a
/// panel put away at a game's start gives its memory back before the game's pictures pile up.
constexpr uint64_t kCopyIdleFrames = 60;
/// Frames a picture that can be decoded again may go undrawn before its pixels and textures
/// are dropped (2 s at 60 fps); it is decoded again when it is next drawn.
constexpr uint64_t kPictureIdleFrames = 120;
/// Pictures and copies of at most this many pixels (256 KiB) stay while undrawn, until the scene
/// changes: a pooled sprite that comes back every few seconds (a coin, an obstacle, a pose of the
/// player) then costs no decoding and no allocation when it does, and all of them together weigh
/// little next to one screen-sized picture.
constexpr long kKeptPixels = 256 * 256;
/// Frames between two looks for idle copies and pictures.
constexpr uint64_t kIdleCheckFrames = 20;

struct TextureNative {
    ~TextureNative();

    /// Decodes the pixels if that has not been tried yet; false if there are none.
    bool decode(const Texture& owner);
    /// The GPU texture of this picture (flip variant `flip`) for `target`, made on first use.
    /// Hardware targets and software targets drawn at another size than the screen use these.
    SDL_Texture* gpu(const Texture& owner, const TargetNative& target, int flip);
    /// The decoded pixels in flip variant `flip` (the picture itself for kFlipNone), for
    /// drawing straight into a software target's buffer; null if there are none.
    SDL_Surface* pixels(const Texture& owner, int flip, uint64_t frame);
    /// A copy of the whole picture (flip variant `flip`) resized to `width` x `height`, for
    /// software targets: scaled blits with blending take a slow per-pixel path, while a copy
    /// made once draws one to one. Null when it should not be made now: too big, over this
    /// frame's `budget` (pixels, lowered by what is made) or `maxPixels` (a copy bigger than the
    /// target is mostly off it), or the picture's size keeps changing (an animated scale), in
    /// which case the caller draws scaled. An SVG is rasterised at that size instead of being
    /// resized from its decoded pixels (which are then not decoded at all). With `wrap` the
    /// copy holds a spare column and row that repeat its first ones, for tiled drawing (see
    /// padForWrap). The pointer stays good until the next call.
    struct Resized;
    Resized* resized(const Texture& owner, int flip, int width, int height, uint64_t frame,
                     long& budget, long maxPixels, bool wrap = false);
    /// The surface to blit `from` (one of this picture's surfaces) through, scaled or not, with
    /// colour `c` and blending or not: one over the same pixels for each such way, made on first
    /// use. SDL re-maps a surface, allocating, whenever its blits switch between scaled and
    /// plain or between tinted and untinted; each of these keeps one way. Null if it cannot be
    /// made.
    SDL_Surface* blitSource(SDL_Surface* from, bool scaled, SDL_Color c, bool blended);
    /// Notes that the picture is drawn in `frame` (keeps it from being dropped as idle).
    void touch(uint64_t frame) { lastDraw = frame; }

    /// Drops copies not drawn for a while and, for pictures that come from a file, the pixels
    /// and textures of those not drawn for longer. Called once in a while by the renderer.
    static void dropIdle(uint64_t frame);
    /// Drops the copies, and for a picture that can be decoded again its pixels and textures,
    /// unless it has been drawn in `frame`.
    void dropUnless(uint64_t frame);
    /// dropUnless(frame) for every picture (at a scene change).
    static void dropUndrawn(uint64_t frame);
    /// Decoded pictures alive now (for tests and benchmarks).
    static size_t decodedCount();
    /// Puts a new picture on the list that dropIdle walks (its destructor takes it off).
    static void noteAlive(TextureNative* t);

    /// A texture holding `surface` (taken over; any format).
    static TexturePtr fromSurface(SDL_Surface* surface);
    /// A texture of `width` x `height` transparent pixels (RGBA32) that its owner rewrites in
    /// place, telling it with pixelsChanged (a text's picture). Null for a size below 1.
    static TexturePtr blank(int width, int height);
    /// Takes in that the pixels of `area` changed (not opaque any more, as far as drawing
    /// knows): the picture's textures on every target take them in place (no texture is made
    /// again), and the mirrored and resized copies made from the old pixels go.
    void pixelsChanged(const SDL_Rect& area);

    /// For each row of the decoded pixels, the first and last column of its longest run of
    /// pixels of alpha 255 (first > last for none), worked out on first use; empty without
    /// decoded pixels. Tells whether a picture drawn over the whole view hides what is below.
    const std::vector<int>& opaqueRuns();
    /// The reach map of the decoded pixels (see BilinearSource in blit_kernels.h), made on
    /// first use for pictures of at least kKeptPixels (a turned raster: one byte a texel);
    /// null for smaller ones and without decoded pixels.
    const uint8_t* reachMap();
    /// Gives back the memory of the reach map and the opaque runs (the pixels went).
    void releaseMaps();

    SDL_Surface* surface = nullptr;  // decoded pixels, SDL_PIXELFORMAT_RGBA32
    bool decodeTried = false;
    bool reloadable = false;  // pixels can be decoded again from the file
    bool opaque = false;      // every pixel has alpha 255: drawn without blending when untinted
    bool rewritable = false;  // made by blank(): its owner rewrites the pixels in place
    uint64_t lastDraw = 0;
    uint64_t sourceUse = 0;  // last frame the decoded pixels themselves were drawn or copied
    struct Flipped {
        SDL_Surface* surface = nullptr;
        uint64_t lastUse = 0;
    };
    std::array<Flipped, 4> flips{};  // [0] unused: the picture itself
    struct Resized {
        int flip;
        int width, height;
        SDL_Surface* surface;
        uint64_t lastUse;
        bool opaque;                 // every pixel of the copy has alpha 255
        bool wrap;                   // holds the spare column and row of padForWrap
        SDL_Texture* gpu = nullptr;  // the copy on a hardware target (gpuOf)
        uint64_t gpuTarget = 0;      // that target's serial
    };
    /// The resized copy `r` as a texture of `target` (made on first use; one target at a time).
    static SDL_Texture* gpuOf(Resized& r, const TargetNative& target);
    std::vector<Resized> resizedCopies;
    uint64_t lastMade = 0;   // frame of the last resized copy made
    int streak = 0;          // consecutive frames that made one
    uint64_t calmUntil = 0;  // no copies before this frame (its size keeps changing)
    struct PerTarget {
        uint64_t serial = 0;
        std::array<SDL_Texture*, 4> variants{};
    };
    PerTarget* slotFor(const TargetNative& target, bool create);
    std::vector<PerTarget> targets;
    struct Alias {
        SDL_Surface* surface;  // shares the pixels of the surface it was made for
        unsigned way;
    };
    std::vector<Alias> aliases;           // see blitSource
    std::vector<int> runs;                // see opaqueRuns
    const SDL_Surface* runsOf = nullptr;  // the surface they were worked out for
    std::vector<uint8_t> reach;           // see reachMap
    const SDL_Surface* reachOf = nullptr;

private:
    // True when what the picture holds (pixels, resized copies) is all small (kKeptPixels).
    bool holdsOnlyKept() const;
    static void freeCopy(Resized& r);
    void releaseCopies(uint64_t frame, bool all);
    void releasePixels();
    void releaseTextures();
};

}  // namespace engine::detail
