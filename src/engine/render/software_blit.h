#pragma once
// Engine-internal: a turned (or sheared) picture drawn straight into an RGBA32 surface. SDL's
// software renderer draws textured triangles at about 20 ns a pixel, which a turning
// full-screen spiral cannot afford; a span walk does it at a few (nearest sampling when the
// picture is shrunk, bilinear when it is enlarged).

#include <SDL.h>

#include "engine/core/math.h"

namespace engine::detail {

struct Affine2;

/// Draws the texels `src` (pixels of `texture`, y down) of the local rectangle `piece` mapped
/// by `m` (local to `target` pixels) into `target`, with SDL's blend rule (source over) and
/// `tint` multiplied in. Both surfaces are SDL_PIXELFORMAT_RGBA32.
void blitAffine(SDL_Surface* target, const SDL_Surface* texture, Rect src, Rect piece,
                const Affine2& m, SDL_Color tint, bool opaque);

}  // namespace engine::detail
