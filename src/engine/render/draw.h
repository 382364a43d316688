#pragma once
// Engine-internal: the drawing code shared by world sprites and UI widgets, for every target.
// Pictures are placed by a 2D affine map from their local units (y up) to target pixels (SDL's
// orientation: origin top-left, y down). Axis-aligned pictures (mirrored or half-turned ones
// included, through flipped copies) go through SDL_RenderCopy, which the software renderer does
// fast; anything else through SDL_RenderGeometry.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render_system.h"

namespace engine {
class Texture;
}

namespace engine::detail {

struct TargetNative;

/// A 2D affine map: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    float det() const { return a * d - b * c; }
    /// Inverse; only for a map with a non-zero determinant.
    Affine2 inverse() const;
    /// The x-y part of a 3D transform (z dropped: the engine projects straight down the z axis).
    static Affine2 from(const Affine& m) {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.t.x, m.t.y};
    }
    static Affine2 scale(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
};

/// Where and how a frame is drawn.
struct DrawContext {
    const TargetNative* target = nullptr;
    /// The drawing area in the maps' pixels (the engine's screen size).
    float width = 0.f;
    float height = 0.f;
    RenderSystem::Stats* stats = nullptr;
    /// Frames drawn so far, this one included.
    uint64_t frame = 0;
    /// Pixels of resized picture copies that may still be made in this frame (software
    /// targets), so that a scene's first frame does not stall on them.
    long resizeBudget = 0;
    /// Turned pictures may be written straight into the target's pixels (a buffer drawn at
    /// its own size).
    bool direct = false;
    /// Not null (R, G, B, A bytes): the view holds this colour everywhere but it is not written
    /// yet; the next picture, drawn over the whole view (pieceWritesView), blends over it.
    const uint8_t* backdrop = nullptr;
};

/// Draws the texture pixels `src` (y down, within the texture) onto the local rectangle
/// `piece` (y up), mapped by `m`, tinted by `color`. False if nothing was drawn. With
/// `subPixel` the picture is drawn at its exact place and angle with filtered sampling in
/// every pose; otherwise upright pictures are placed on whole pixels (and stay crisp).
bool drawPiece(DrawContext& ctx, const Texture& texture, Rect src, Rect piece, const Affine2& m,
               Color color, bool subPixel = false);

/// Draws the part `piece` of the local rectangle `whole`, which shows the texture pixels `src`.
/// Software targets draw upright pictures from a resized copy one to one, placed by the whole
/// rectangle's pixel edges, so that the pieces of a tile meet exactly; `subPixel` as for
/// drawPiece.
bool drawPart(DrawContext& ctx, const Texture& texture, Rect src, Rect whole, Rect piece,
              const Affine2& m, Color color, bool subPixel = false);

/// Whether drawPiece, drawTiled and fillRect with these arguments would write every pixel of
/// the view with alpha 255 whatever was there before, so that nothing drawn under them shows.
/// Conservative: false whenever that is not certain (a copy not made yet, a picture whose
/// clear pixels may fall on the view).
bool pieceCovers(const DrawContext& ctx, const Texture& texture, Rect src, Rect piece,
                 const Affine2& m, Color color, bool subPixel);
/// Whether drawPiece would visit every pixel of the view on the turned path straight into the
/// buffer, blending what it draws over what is there (so that it can take ctx.backdrop).
bool pieceWritesView(const DrawContext& ctx, const Texture& texture, Rect src, Rect piece,
                     const Affine2& m, Color color, bool subPixel);
bool tiledCovers(const DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 tile,
                 const Affine2& m, Color color, bool subPixel);
bool fillCovers(const DrawContext& ctx, Rect area, const Affine2& m, Color color);

/// Fills the local rectangle `area`, mapped by `m`, with `color`.
void fillRect(DrawContext& ctx, Rect area, const Affine2& m, Color color);

/// Covers the local rectangle `area` with copies of the texture pixels `src`, each `tile` local
/// units big, the grid anchored at `origin`; tiles are cut at the area's edges. Only the tiles
/// that can be on screen are drawn: the screen is mapped back into local space to find them.
/// Returns the number of pieces drawn (tiles on screen). With `subPixel` the pattern sits at its
/// exact sub-pixel place: a software target at its own size samples one resized copy of the
/// picture across the whole area, wrapping at the tile edges, so the tiles meet without seams.
int drawTiled(DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 origin, Vec2 tile,
              const Affine2& m, Color color, bool subPixel = false);

}  // namespace engine::detail
