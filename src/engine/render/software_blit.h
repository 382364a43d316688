#pragma once
// Engine-internal: turned, scaled or sub-pixel placed pictures drawn straight into an RGBA32
// surface. SDL's software renderer draws textured triangles at about 20 ns a pixel, which a
// turning full-screen spiral cannot afford; a span walk in fixed point does it at one or two
// (bilinear sampling, with flat areas of the picture copied without blending).

#include <SDL.h>

#include "engine/core/math.h"

namespace engine::detail {

struct Affine2;

/// What blitAffine may use beyond the picture.
struct AffineExtras {
    /// The picture's reach map (see BilinearSource in blit_kernels.h), or null.
    const uint8_t* reach = nullptr;
    /// Not null: the target holds this colour wherever the picture is drawn, not written yet;
    /// each pixel drawn is blended over it as if it had been filled first (a picture with
    /// transparency over a solid ground, without the ground's own pass).
    const SDL_Color* backdrop = nullptr;
};

/// Draws the texels `src` (pixels of `texture`, y down) of the local rectangle `piece` mapped
/// by `m` (local to `target` pixels) into `target`, with SDL's blend rule (source over) and
/// `tint` multiplied in. Both surfaces are SDL_PIXELFORMAT_RGBA32. Bilinear sampling when
/// `filtered` or the picture is enlarged, else the nearest texel.
void blitAffine(SDL_Surface* target, const SDL_Surface* texture, Rect src, Rect piece,
                const Affine2& m, SDL_Color tint, bool opaque, bool filtered,
                const AffineExtras& extras = {});

/// Covers the local rectangle `area` (mapped by `m` into `target`) with the picture `tile`
/// repeated every `tileSize` local units from `origin`, sampled bilinearly across the tile
/// edges, so that the pattern sits at its exact sub-pixel place and has no seams. `tile` must
/// hold one spare column and row beyond its size that repeat its first column and row (see
/// padForWrap). SDL's blend rule, `tint` multiplied in.
void blitTiled(SDL_Surface* target, const SDL_Surface* tile, Rect area, Vec2 origin, Vec2 tileSize,
               const Affine2& m, SDL_Color tint, bool opaque);

/// Blends the colour `c` over the pixels `r` of `target` (RGBA32) with SDL's blend rule
/// (source over), `r` clipped to the surface. SDL's own blended fill takes about 80
/// instructions a pixel; this one weighs several pixels at once.
void fillBlend(SDL_Surface* target, SDL_Rect r, SDL_Color c);

/// Draws the pixels `from` of `source` one to one at `to.x`, `to.y` of `target` (both
/// RGBA32, `to` no bigger than `from`), blended by the source's alpha as SDL's surface blitter
/// blends these formats: a pixel of alpha 0 leaves the target as it is, one of 255 replaces
/// it, others give (s a >> 8) + (d (255 - a) >> 8) per channel, the alpha channel with s = 255.
/// Clipped to both surfaces and the target's clip rectangle. SDL's own blitter takes about 40
/// instructions a pixel for these formats; this one skips the clear pixels and copies the
/// solid ones.
void blitBlend(const SDL_Surface* source, SDL_Rect from, SDL_Surface* target, SDL_Rect to);

/// A surface of `width` x `height` RGBA32 pixels whose buffer has one spare column and row
/// beyond that size; null if it cannot be made.
SDL_Surface* makePaddedSurface(int width, int height);
/// Fills the spare column and row of a surface from makePaddedSurface with its first column
/// and row (and the spare corner with its first pixel), as blitTiled wants.
void padForWrap(SDL_Surface* s);

}  // namespace engine::detail
