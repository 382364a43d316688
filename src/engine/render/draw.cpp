#include "engine/render/draw.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/software_blit.h"
#include "engine/render/target_native.h"
#include "engine/render/texture.h"
#include "engine/render/texture_native.h"
#include "engine/render/tile_period.h"

namespace engine::detail {
namespace {

// Beyond this many tiles a tiled picture is refused: tiles that small are a scene error, and
// drawing them would stall the frame.
constexpr long kMaxTiles = 1L << 16;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(clampf(v, 0.f, 1.f) * 255.f));
}

SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool axisAligned(const Affine2& m) {
    float scale = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    float eps = 1e-5f * scale;
    return std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
}

bool offScreen(const DrawContext& ctx, float x0, float y0, float x1, float y1) {
    return x1 <= 0.f || y1 <= 0.f || x0 >= ctx.width || y0 >= ctx.height;
}

// Corners of a local rectangle in the order of the two triangles (0 1 2) (0 2 3).
void corners(const Rect& r, const Affine2& m, Vec2 out[4]) {
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.xMax(), r.y});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.x, r.yMax()});
}

bool quadOffScreen(const DrawContext& ctx, const Vec2 p[4]) {
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
          x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
          y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return offScreen(ctx, x0, y0, x1, y1);
}

// A tiled picture at its exact place on a software target drawn at its own size: one resized
// copy of the whole picture at the drawn tile size (one spare column and row repeating the
// first), sampled across the area with wrap-around. False when the copy cannot be had now
// (part of a texture, or over this frame's budget): the caller draws tile by tile.
bool drawTiledExact(DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 origin,
                    Vec2 tile, const Affine2& m, Color color) {
    const float texW = static_cast<float>(texture.width()),
                texH = static_cast<float>(texture.height());
    if (src.x != 0.f || src.y != 0.f || src.w != texW || src.h != texH) return false;
    const int w = static_cast<int>(std::lround(std::hypot(m.a, m.c) * tile.x)),
              h = static_cast<int>(std::lround(std::hypot(m.b, m.d) * tile.y));
    TextureNative& native = texture.native();
    const TextureNative::Resized* r =
        native.resized(texture, kFlipNone, w, h, ctx.frame, ctx.resizeBudget,
                       static_cast<long>(ctx.width * ctx.height), true);
    if (!r) return false;
    native.touch(ctx.frame);
    // Upright, the tiles are laid a whole number of pixels apart (the copy's size, within half a
    // pixel of the exact size): each row then walks its copy a texel a pixel, at a quarter of
    // the cost. The grid's origin stays exact, so the pattern still moves by exact fractions.
    if (axisAligned(m)) tile = {w / std::hypot(m.a, m.c), h / std::hypot(m.b, m.d)};
    // What SDL has queued goes first, so the order of drawing stays.
    SDL_RenderFlush(ctx.target->renderer);
    blitTiled(ctx.target->surface, r->surface, area, origin, tile, m, sdlColor(color), r->opaque);
    return true;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A tiled picture at its exact place on a hardware target: tile copies at the drawn size with
// their spare column and row, each quad moved half a texel right and down in the copy's
// texels, so that it samples from texel centre 0.5 to the spare one at size + 0.5 and the
// filtering reaches across the tile edges as it does inside (the quads' edges then fall where
// both sides show the same samples). Tiles i0 - 1 .. i1 and j0 - 1 .. j1 cover the area's
// edges. False when the copy cannot be had (part of a texture, over this frame's budget).
bool drawTiledGpu(DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 origin,
                  Vec2 tile, const Affine2& m, Color color, long i0, long i1, long j0, long j1) {
    if (src.x != 0.f || src.y != 0.f || src.w != static_cast<float>(texture.width()) ||
        src.h != static_cast<float>(texture.height()))
        return false;
    const int w = static_cast<int>(std::lround(std::hypot(m.a, m.c) * tile.x)),
              h = static_cast<int>(std::lround(std::hypot(m.b, m.d) * tile.y));
    TextureNative::Resized* r =
        texture.native().resized(texture, kFlipNone, w, h, ctx.frame, ctx.resizeBudget,
                                 static_cast<long>(ctx.width * ctx.height), true);
    SDL_Texture* copy = r ? TextureNative::gpuOf(*r, *ctx.target) : nullptr;
    if (!copy) return false;
    texture.native().touch(ctx.frame);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(copy, 255);
    const SDL_Color c = sdlColor(color);
    const float hx = 0.5f * tile.x / static_cast<float>(w),
                hy = 0.5f * tile.y / static_cast<float>(h);
    const float texW = static_cast<float>(w + 1), texH = static_cast<float>(h + 1);
    for (long j = j0 - 1; j <= j1; ++j) {
        const float ty0 = origin.y + static_cast<float>(j) * tile.y;
        const float py0 = std::max(ty0 - hy, area.y),
                    py1 = std::min(ty0 + tile.y - hy, area.yMax());
        if (py1 <= py0) continue;
        for (long i = i0 - 1; i <= i1; ++i) {
            const float tx0 = origin.x + static_cast<float>(i) * tile.x;
            const float px0 = std::max(tx0 + hx, area.x),
                        px1 = std::min(tx0 + tile.x + hx, area.xMax());
            if (px1 <= px0) continue;
            Vec2 p[4];
            corners({px0, py0, px1 - px0, py1 - py0}, m, p);
            if (quadOffScreen(ctx, p)) continue;
            // Texels of the copy: x right from the tile's left edge, y down from its top.
            auto u = [&](float x) { return (x - tx0) / tile.x * static_cast<float>(w) / texW; };
            auto v = [&](float y) {
                return (1.f - (y - ty0) / tile.y) * static_cast<float>(h) / texH;
            };
            SDL_Vertex q[4] = {{{p[0].x, p[0].y}, c, {u(px0), v(py0)}},
                               {{p[1].x, p[1].y}, c, {u(px1), v(py0)}},
                               {{p[2].x, p[2].y}, c, {u(px1), v(py1)}},
                               {{p[3].x, p[3].y}, c, {u(px0), v(py1)}}};
            SDL_RenderGeometry(ctx.target->renderer, copy, q, 4, kQuadIndices, 6);
        }
    }
    return true;
}
constexpr int kFanIndices[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};

// The view's corners in the local space of `m`.
bool viewInLocal(const DrawContext& ctx, const Affine2& m, Vec2 out[4]) {
    if (std::fabs(m.det()) < 1e-12f) return false;
    const Affine2 inv = m.inverse();
    out[0] = inv.apply({0.f, 0.f});
    out[1] = inv.apply({ctx.width, 0.f});
    out[2] = inv.apply({ctx.width, ctx.height});
    out[3] = inv.apply({0.f, ctx.height});
    return true;
}

// Whether the view lies inside the local rectangle `r` shrunk by `margin` local units.
bool viewInside(const DrawContext& ctx, const Affine2& m, Rect r, float margin) {
    Vec2 p[4];
    if (!viewInLocal(ctx, m, p)) return false;
    for (const Vec2& q : p)
        if (q.x < r.x + margin || q.x > r.xMax() - margin || q.y < r.y + margin ||
            q.y > r.yMax() - margin)
            return false;
    return true;
}

// A local unit in view pixels along the map's shorter side, for margins of a pixel.
float pixelInLocal(const Affine2& m) {
    const float k = std::min(std::hypot(m.a, m.c), std::hypot(m.b, m.d));
    return k > 0.f ? 1.f / k : 0.f;
}

}  // namespace

bool fillCovers(const DrawContext& ctx, Rect area, const Affine2& m, Color color) {
    if (sdlColor(color).a != 255 || !axisAligned(m) || area.w <= 0.f || area.h <= 0.f) return false;
    // fillRect's edges, snapped to whole pixels.
    const float x0 = m.a * area.x + m.tx, x1 = m.a * area.xMax() + m.tx;
    const float y0 = m.d * area.y + m.ty, y1 = m.d * area.yMax() + m.ty;
    return std::lround(std::min(x0, x1)) <= 0 && std::lround(std::min(y0, y1)) <= 0 &&
           std::lround(std::max(x0, x1)) >= std::lround(ctx.width) &&
           std::lround(std::max(y0, y1)) >= std::lround(ctx.height);
}

bool tiledCovers(const DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 tile,
                 const Affine2& m, Color color, bool subPixel) {
    // Only the exact path over an opaque copy that is made already (drawTiledExact).
    if (!subPixel || !ctx.direct || sdlColor(color).a != 255 || tile.x <= 0.f || tile.y <= 0.f)
        return false;
    if (src.x != 0.f || src.y != 0.f || src.w != static_cast<float>(texture.width()) ||
        src.h != static_cast<float>(texture.height()))
        return false;
    const int w = static_cast<int>(std::lround(std::hypot(m.a, m.c) * tile.x)),
              h = static_cast<int>(std::lround(std::hypot(m.b, m.d) * tile.y));
    // drawTiled refuses too many tiles (the grid anchored at the area's corner).
    Vec2 p[4];
    if (!viewInLocal(ctx, m, p)) return false;
    const float vx0 = std::max(area.x, std::min({p[0].x, p[1].x, p[2].x, p[3].x})),
                vx1 = std::min(area.xMax(), std::max({p[0].x, p[1].x, p[2].x, p[3].x})),
                vy0 = std::max(area.y, std::min({p[0].y, p[1].y, p[2].y, p[3].y})),
                vy1 = std::min(area.yMax(), std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
    const long tiles = (static_cast<long>(std::ceil((vx1 - area.x) / tile.x)) -
                        static_cast<long>(std::floor((vx0 - area.x) / tile.x))) *
                       (static_cast<long>(std::ceil((vy1 - area.y) / tile.y)) -
                        static_cast<long>(std::floor((vy0 - area.y) / tile.y)));
    if (tiles > kMaxTiles) return false;
    bool opaqueCopy = false;
    for (const TextureNative::Resized& r : texture.native().resizedCopies)
        if (r.flip == kFlipNone && r.width == w && r.height == h && r.wrap) opaqueCopy = r.opaque;
    // blitTiled draws the pixels whose centres fall in the area: the view's corners may lie
    // up to half a pixel outside it.
    return opaqueCopy && viewInside(ctx, m, area, -0.4f * pixelInLocal(m));
}

namespace {

// pieceCovers, or with `opaque` false pieceWritesView.
bool pieceOverView(const DrawContext& ctx, const Texture& texture, Rect src, Rect piece,
                   const Affine2& m, Color color, bool subPixel, bool opaque) {
    // Only the turned path straight into the buffer (drawPart's blitAffine).
    const bool exact = subPixel && ctx.direct;
    if (!ctx.direct || (axisAligned(m) && !exact) || (opaque && sdlColor(color).a != 255) ||
        piece.w <= 0.f || piece.h <= 0.f)
        return false;
    TextureNative& native = texture.native();
    if (!native.decode(texture) || !native.surface) return false;
    Vec2 p[4];
    if (!viewInLocal(ctx, m, p)) return false;
    // The view's corners in texels (texture y runs down, local y up).
    const double kx = src.w / static_cast<double>(piece.w),
                 ky = src.h / static_cast<double>(piece.h);
    double u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        u[i] = src.x + (p[i].x - piece.x) * kx;
        v[i] = src.y + (piece.yMax() - p[i].y) * ky;
    }
    // Every texel a sample of the view can weigh: those of the rows and columns around the
    // view's outline, a texel of margin on each side, all inside the source and of alpha 255.
    static const std::vector<int> none;
    const std::vector<int>& runs = opaque ? native.opaqueRuns() : none;
    const int top = static_cast<int>(std::floor(std::min({v[0], v[1], v[2], v[3]}))) - 1,
              bottom = static_cast<int>(std::floor(std::max({v[0], v[1], v[2], v[3]}))) + 1;
    if (top < std::max(0.0, std::ceil(static_cast<double>(src.y))) ||
        bottom > std::min<double>(native.surface->h, src.yMax()) - 1)
        return false;
    const double left = std::max(0.0, std::ceil(static_cast<double>(src.x))),
                 right = std::min<double>(native.surface->w, src.xMax()) - 1;
    if (!opaque) {
        // The rows' extents below together are the outline's, from its corners: one check.
        const double lo = std::min({u[0], u[1], u[2], u[3]}),
                     hi = std::max({u[0], u[1], u[2], u[3]});
        return std::floor(lo) - 1 >= left && std::floor(hi) + 1 <= right;
    }
    for (int row = top; row <= bottom; ++row) {
        // The outline's extent across the band of rows row - 1 .. row + 1.
        const double y0 = row - 1.0, y1 = row + 2.0;
        double lo = 1e30, hi = -1e30;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if (v[i] >= y0 && v[i] <= y1) {
                lo = std::min(lo, u[i]);
                hi = std::max(hi, u[i]);
            }
            for (const double y : {y0, y1}) {
                if ((v[i] - y) * (v[j] - y) < 0.0) {
                    const double x = u[i] + (u[j] - u[i]) * (y - v[i]) / (v[j] - v[i]);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        if (lo > hi) return false;
        const double first = std::floor(lo) - 1, last = std::floor(hi) + 1;
        if (first < left || last > right) return false;
        if (first < runs[static_cast<size_t>(row) * 2] ||
            last > runs[static_cast<size_t>(row) * 2 + 1])
            return false;
    }
    return true;
}

}  // namespace

bool pieceCovers(const DrawContext& ctx, const Texture& texture, Rect src, Rect piece,
                 const Affine2& m, Color color, bool subPixel) {
    return pieceOverView(ctx, texture, src, piece, m, color, subPixel, true);
}

bool pieceWritesView(const DrawContext& ctx, const Texture& texture, Rect src, Rect piece,
                     const Affine2& m, Color color, bool subPixel) {
    return pieceOverView(ctx, texture, src, piece, m, color, subPixel, false);
}

Affine2 Affine2::inverse() const {
    float inv = 1.f / det();
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.f, 0.f};
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

bool drawPiece(DrawContext& ctx, const Texture& texture, Rect src, Rect piece, const Affine2& m,
               Color color, bool subPixel) {
    return drawPart(ctx, texture, src, piece, piece, m, color, subPixel);
}

bool drawPart(DrawContext& ctx, const Texture& texture, Rect src, Rect whole, Rect piece,
              const Affine2& m, Color color, bool subPixel) {
    if (color.a <= 0.f || piece.w <= 0.f || piece.h <= 0.f || whole.w <= 0.f || whole.h <= 0.f)
        return false;
    SDL_Renderer* renderer = ctx.target->renderer;
    TextureNative& native = texture.native();
    const float texW = static_cast<float>(texture.width()),
                texH = static_cast<float>(texture.height());
    // The texture pixels behind the piece (texture y runs down, local y up).
    float fx0 = (piece.x - whole.x) / whole.w, fx1 = (piece.xMax() - whole.x) / whole.w;
    float fy0 = (piece.y - whole.y) / whole.h, fy1 = (piece.yMax() - whole.y) / whole.h;
    Rect part{src.x + fx0 * src.w, src.y + (1.f - fy1) * src.h, (fx1 - fx0) * src.w,
              (fy1 - fy0) * src.h};

    // Sub-pixel pictures take the turned path at every angle (0 included): one way of drawing
    // for every pose, so that nothing jumps when the angle passes a multiple of 90 degrees. A
    // software target drawn at another size than its own has no fast path for that and snaps.
    const bool exact = subPixel && (ctx.direct || !ctx.target->software);
    if (axisAligned(m) && !exact) {
        // Edges are snapped to whole pixels, so tiles that share an edge meet without a seam.
        auto snap = [&](const Rect& r, long& left, long& top, long& right, long& bottom) {
            float x0 = m.a * r.x + m.tx, x1 = m.a * r.xMax() + m.tx;
            float y0 = m.d * r.y + m.ty, y1 = m.d * r.yMax() + m.ty;
            left = std::lround(std::min(x0, x1));
            right = std::lround(std::max(x0, x1));
            top = std::lround(std::min(y0, y1));
            bottom = std::lround(std::max(y0, y1));
        };
        long left, top, right, bottom;
        snap(piece, left, top, right, bottom);
        if (right <= left || bottom <= top) return false;
        if (offScreen(ctx, static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(right), static_cast<float>(bottom)))
            return false;
        // Local y runs up and texture y down, so a map with d < 0 shows the picture upright.
        int flip = (m.a < 0.f ? kFlipX : 0) | (m.d > 0.f ? kFlipY : 0);
        SDL_Rect dst{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
        SDL_Color c = sdlColor(color);
        SDL_BlendMode blend =
            native.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // The texture pixels of the piece in a picture of `w` x `h`, whole pixels.
        auto sourceRect = [&](float w, float h) {
            float kx = w / texW, ky = h / texH;
            float sx = ((flip & kFlipX) ? texW - part.xMax() : part.x) * kx;
            float sy = ((flip & kFlipY) ? texH - part.yMax() : part.y) * ky;
            long sx0 = std::lround(sx), sy0 = std::lround(sy);
            long sx1 = std::max(sx0 + 1, std::lround(sx + part.w * kx)),
                 sy1 = std::max(sy0 + 1, std::lround(sy + part.h * ky));
            return SDL_Rect{static_cast<int>(sx0), static_cast<int>(sy0),
                            static_cast<int>(sx1 - sx0), static_cast<int>(sy1 - sy0)};
        };
        if (ctx.direct) {
            // A software target drawn at its own size: blitted from the decoded pixels straight
            // into its buffer (what its renderer would do with a texture), so that a picture is
            // kept once, not once more as a renderer texture.
            SDL_Surface* from = nullptr;
            bool fromOpaque = native.opaque, fromCopy = false;
            SDL_Rect s{};
            long wl, wt, wr, wb;
            snap(whole, wl, wt, wr, wb);
            if (std::lround(src.w) != wr - wl || std::lround(src.h) != wb - wt) {
                // The copy's size follows the drawn scale, not the snapped edges, which move by
                // a pixel as the picture moves: one copy serves every position. The edges may
                // then be a pixel wider than it, and its last column or row is drawn twice.
                float ex = std::fabs(m.a) * whole.w / src.w, ey = std::fabs(m.d) * whole.h / src.h;
                int w = static_cast<int>(std::lround(texW * ex)),
                    h = static_cast<int>(std::lround(texH * ey));
                if (const TextureNative::Resized* r =
                        native.resized(texture, flip, w, h, ctx.frame, ctx.resizeBudget,
                                       static_cast<long>(ctx.width * ctx.height))) {
                    float kx = static_cast<float>(w) / texW, ky = static_cast<float>(h) / texH;
                    // The whole rectangle's corner in the copy, then the piece's offset from it.
                    long ox = std::lround(((flip & kFlipX) ? texW - src.xMax() : src.x) * kx);
                    long oy = std::lround(((flip & kFlipY) ? texH - src.yMax() : src.y) * ky);
                    s = {static_cast<int>(ox + (left - wl)), static_cast<int>(oy + (top - wt)),
                         dst.w, dst.h};
                    s.x = std::clamp(s.x, 0, std::max(0, w - 1));
                    s.y = std::clamp(s.y, 0, std::max(0, h - 1));
                    s.w = std::min(s.w, w - s.x);
                    s.h = std::min(s.h, h - s.y);
                    if (s.w >= dst.w - 1 && s.h >= dst.h - 1 && s.w > 0 && s.h > 0) {
                        from = r->surface;
                        fromOpaque = r->opaque;
                        fromCopy = true;
                    }
                }
            }
            if (!from) {
                from = native.pixels(texture, flip, ctx.frame);
                if (!from) return false;
                fromOpaque = native.opaque;
                s = sourceRect(static_cast<float>(from->w), static_cast<float>(from->h));
            }
            native.touch(ctx.frame);
            // What SDL has queued goes first, so the order of drawing stays.
            SDL_RenderFlush(renderer);
            const bool scaled =
                !(fromCopy && (s.w != dst.w || s.h != dst.h)) && (s.w != dst.w || s.h != dst.h);
            const bool blended = !(fromOpaque && c.a == 255);
            from = native.blitSource(from, scaled, c, blended);
            if (!from) return false;
            SDL_SetSurfaceColorMod(from, c.r, c.g, c.b);
            SDL_SetSurfaceAlphaMod(from, c.a);
            SDL_SetSurfaceBlendMode(from, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // Untinted pictures with transparency (most sprites) are blended here, by SDL's
            // rule; SDL keeps the copies of opaque ones and the tinted ones.
            const bool ownBlend = blended && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
                                  from->format->format == SDL_PIXELFORMAT_RGBA32 &&
                                  ctx.target->surface->format->format == SDL_PIXELFORMAT_RGBA32;
            auto blit = [&](SDL_Rect a, SDL_Rect b) {
                if (ownBlend)
                    blitBlend(from, a, ctx.target->surface, b);
                else
                    SDL_BlitSurface(from, &a, ctx.target->surface, &b);
            };
            if (fromCopy && (s.w != dst.w || s.h != dst.h)) {
                // A copy a pixel short of the edges: its last column / row once more.
                blit(s, {dst.x, dst.y, s.w, s.h});
                if (s.w < dst.w) blit({s.x + s.w - 1, s.y, 1, s.h}, {dst.x + s.w, dst.y, 1, s.h});
                if (s.h < dst.h) blit({s.x, s.y + s.h - 1, s.w, 1}, {dst.x, dst.y + s.h, s.w, 1});
                if (s.w < dst.w && s.h < dst.h)
                    blit({s.x + s.w - 1, s.y + s.h - 1, 1, 1}, {dst.x + s.w, dst.y + s.h, 1, 1});
            } else if (s.w == dst.w && s.h == dst.h) {
                blit(s, dst);
            } else {
                SDL_Rect to = dst;
                SDL_BlitScaled(from, &s, ctx.target->surface, &to);
            }
            return true;
        }
        SDL_Texture* tex = native.gpu(texture, *ctx.target, flip);
        if (!tex) return false;
        native.touch(ctx.frame);
        SDL_Rect s = sourceRect(texW, texH);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, blend);
        SDL_RenderCopy(renderer, tex, &s, &dst);
        return true;
    }

    Vec2 p[4];
    corners(piece, m, p);
    if (quadOffScreen(ctx, p)) return false;
    if (ctx.direct && native.decode(texture)) {
        native.touch(ctx.frame);
        native.sourceUse = ctx.frame;
        // What SDL has queued goes first, so the order of drawing stays.
        SDL_RenderFlush(renderer);
        AffineExtras extras;
        extras.reach = native.reachMap();
        SDL_Color under{};
        if (ctx.backdrop) {
            under = {ctx.backdrop[0], ctx.backdrop[1], ctx.backdrop[2], ctx.backdrop[3]};
            extras.backdrop = &under;
        }
        blitAffine(ctx.target->surface, native.surface, part, piece, m, sdlColor(color),
                   native.opaque, subPixel, extras);
        return true;
    }
    SDL_Texture* tex = native.gpu(texture, *ctx.target, kFlipNone);
    if (!tex) return false;
    native.touch(ctx.frame);
    // Filtered where the place is exact, so that the picture moves by fractions of a pixel.
    SDL_SetTextureScaleMode(tex, subPixel ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    float u0 = part.x / texW, u1 = part.xMax() / texW;
    float v0 = part.y / texH, v1 = part.yMax() / texH;  // v0 is the top of the picture
    SDL_Color c = sdlColor(color);
    SDL_Vertex v[5] = {{{p[0].x, p[0].y}, c, {u0, v1}},
                       {{p[1].x, p[1].y}, c, {u1, v1}},
                       {{p[2].x, p[2].y}, c, {u1, v0}},
                       {{p[3].x, p[3].y}, c, {u0, v0}},
                       {{(p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f},
                        c,
                        {(u0 + u1) * 0.5f, (v0 + v1) * 0.5f}}};
    // The tint travels in the vertex colours; blending is also the software renderer's fast path
    // for triangles.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // SDL's software renderer copies a triangle pair that covers an upright rectangle as a plain
    // rectangle, ignoring texture coordinates that are turned a quarter: such quads (and only
    // those reach here upright) go as four triangles around the centre, which it leaves alone.
    if (std::fabs(m.a) <= 1e-5f * std::fabs(m.b) && std::fabs(m.d) <= 1e-5f * std::fabs(m.c))
        SDL_RenderGeometry(renderer, tex, v, 5, kFanIndices, 12);
    else
        SDL_RenderGeometry(renderer, tex, v, 4, kQuadIndices, 6);
    return true;
}

void fillRect(DrawContext& ctx, Rect area, const Affine2& m, Color color) {
    if (color.a <= 0.f || area.w <= 0.f || area.h <= 0.f) return;
    SDL_Renderer* renderer = ctx.target->renderer;
    SDL_Color c = sdlColor(color);
    if (axisAligned(m)) {
        float x0 = m.a * area.x + m.tx, x1 = m.a * area.xMax() + m.tx;
        float y0 = m.d * area.y + m.ty, y1 = m.d * area.yMax() + m.ty;
        long left = std::lround(std::min(x0, x1)), right = std::lround(std::max(x0, x1));
        long top = std::lround(std::min(y0, y1)), bottom = std::lround(std::max(y0, y1));
        if (right <= left || bottom <= top) return;
        // Clipped here: the software renderer's fill works in ints, and a huge rectangle
        // (a raster grown by many screens) must not overflow them.
        left = std::max(left, -1L);
        top = std::max(top, -1L);
        right = std::min(right, static_cast<long>(ctx.width) + 1);
        bottom = std::min(bottom, static_cast<long>(ctx.height) + 1);
        if (right <= left || bottom <= top) return;
        SDL_Rect r{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
        if (ctx.direct && c.a != 255) {
            // What SDL has queued goes first, so the order of drawing stays.
            SDL_RenderFlush(renderer);
            fillBlend(ctx.target->surface, r, c);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    Vec2 p[4];
    corners(area, m, p);
    if (quadOffScreen(ctx, p)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {0.f, 0.f}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v, 4, kQuadIndices, 6);
}

int drawTiled(DrawContext& ctx, const Texture& texture, Rect src, Rect area, Vec2 origin, Vec2 tile,
              const Affine2& m, Color color, bool subPixel) {
    if (tile.x <= 0.f || tile.y <= 0.f || area.w <= 0.f || area.h <= 0.f || color.a <= 0.f)
        return 0;
    if (std::fabs(m.det()) < 1e-12f) return 0;  // squashed flat: nothing to see
    // Upright at its exact place, every path lays the tiles whole pixels apart (the period a
    // picture moved by whole tiles must be moved by: laidTilePeriod).
    if (subPixel && axisAligned(m))
        tile = {laidTilePeriod(tile.x, std::hypot(m.a, m.c)),
                laidTilePeriod(tile.y, std::hypot(m.b, m.d))};
    // The screen seen from the area's own space; its bounding box bounds the tiles to draw.
    Affine2 inv = m.inverse();
    Vec2 s[4] = {inv.apply({0.f, 0.f}), inv.apply({ctx.width, 0.f}), inv.apply({0.f, ctx.height}),
                 inv.apply({ctx.width, ctx.height})};
    float vx0 = std::max(area.x, std::min({s[0].x, s[1].x, s[2].x, s[3].x}));
    float vx1 = std::min(area.xMax(), std::max({s[0].x, s[1].x, s[2].x, s[3].x}));
    float vy0 = std::max(area.y, std::min({s[0].y, s[1].y, s[2].y, s[3].y}));
    float vy1 = std::min(area.yMax(), std::max({s[0].y, s[1].y, s[2].y, s[3].y}));
    if (vx1 <= vx0 || vy1 <= vy0) return 0;
    long i0 = static_cast<long>(std::floor((vx0 - origin.x) / tile.x));
    long i1 = static_cast<long>(std::ceil((vx1 - origin.x) / tile.x));
    long j0 = static_cast<long>(std::floor((vy0 - origin.y) / tile.y));
    long j1 = static_cast<long>(std::ceil((vy1 - origin.y) / tile.y));
    if ((i1 - i0) * (j1 - j0) > kMaxTiles) {
        static bool told = false;
        if (!told) log("tiled picture skipped: its tiles are too small to draw");
        told = true;
        return 0;
    }
    if (subPixel && ctx.direct && drawTiledExact(ctx, texture, src, area, origin, tile, m, color))
        return static_cast<int>((i1 - i0) * (j1 - j0));
    // A hardware target samples the picture at fractions of a texel only where it is not
    // shrunk (it has no mipmaps): a tile copy at the drawn size, with the spare column and row
    // that repeat its first ones, keeps the filtering, and so the sub-pixel place.
    if (subPixel && !ctx.target->software &&
        drawTiledGpu(ctx, texture, src, area, origin, tile, m, color, i0, i1, j0, j1))
        return static_cast<int>((i1 - i0) * (j1 - j0));
    int drawn = 0;
    for (long j = j0; j < j1; ++j) {
        float ty0 = origin.y + static_cast<float>(j) * tile.y,
              ty1 = origin.y + static_cast<float>(j + 1) * tile.y;
        float py0 = std::max(ty0, area.y), py1 = std::min(ty1, area.yMax());
        if (py1 <= py0) continue;
        for (long i = i0; i < i1; ++i) {
            float tx0 = origin.x + static_cast<float>(i) * tile.x,
                  tx1 = origin.x + static_cast<float>(i + 1) * tile.x;
            float px0 = std::max(tx0, area.x), px1 = std::min(tx1, area.xMax());
            if (px1 <= px0) continue;
            if (drawPart(ctx, texture, src, {tx0, ty0, tx1 - tx0, ty1 - ty0},
                         {px0, py0, px1 - px0, py1 - py0}, m, color, subPixel))
                ++drawn;
        }
    }
    return drawn;
}

}  // namespace engine::detail
