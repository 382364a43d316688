#include "engine/render/software_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/draw.h"

namespace engine::detail {
namespace {

// Narrows [lo, hi] to the x where lo0 <= a x + b < hi0 holds (with a x + b evaluated at x).
void clipSpan(float a, float b, float lo0, float hi0, float& lo, float& hi) {
    if (std::fabs(a) < 1e-12f) {
        if (b < lo0 || b >= hi0) hi = lo - 1.f;
        return;
    }
    float x0 = (lo0 - b) / a, x1 = (hi0 - b) / a;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

inline uint8_t mul(uint32_t a, uint32_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

void blitAffine(SDL_Surface* target, const SDL_Surface* texture, Rect src, Rect piece,
                const Affine2& m, SDL_Color tint, bool opaque) {
    if (std::fabs(m.det()) < 1e-12f || piece.w <= 0.f || piece.h <= 0.f) return;
    // Target pixel -> local -> texel: texel = A * pixel + b.
    Affine2 toLocal = m.inverse();
    Affine2 toTexel{src.w / piece.w,
                    0.f,
                    0.f,
                    -src.h / piece.h,
                    src.x - piece.x * src.w / piece.w,
                    src.y + piece.yMax() * src.h / piece.h};
    Affine2 a = toTexel * toLocal;

    Vec2 c[4] = {m.apply({piece.x, piece.y}), m.apply({piece.xMax(), piece.y}),
                 m.apply({piece.xMax(), piece.yMax()}), m.apply({piece.x, piece.yMax()})};
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({c[0].y, c[1].y, c[2].y, c[3].y}))));
    int y1 = std::min(target->h - 1,
                      static_cast<int>(std::ceil(std::max({c[0].y, c[1].y, c[2].y, c[3].y}))));
    float bx0 = std::max(0.f, std::floor(std::min({c[0].x, c[1].x, c[2].x, c[3].x})));
    float bx1 = std::min(static_cast<float>(target->w - 1),
                         std::ceil(std::max({c[0].x, c[1].x, c[2].x, c[3].x})));

    const int sx0 = std::max(0, static_cast<int>(std::floor(src.x)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(src.y)));
    const int sx1 = std::min(texture->w - 1, static_cast<int>(std::ceil(src.xMax())) - 1);
    const int sy1 = std::min(texture->h - 1, static_cast<int>(std::ceil(src.yMax())) - 1);
    if (sx1 < sx0 || sy1 < sy0) return;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const auto* texels = static_cast<const uint8_t*>(texture->pixels);

    for (int y = y0; y <= y1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        // Pixel centres x + 0.5 whose texel falls inside the source rectangle.
        float lo = bx0, hi = bx1 + 1.f;
        clipSpan(a.a, a.b * py + a.tx + a.a * 0.5f, src.x, src.xMax(), lo, hi);
        clipSpan(a.c, a.d * py + a.ty + a.c * 0.5f, src.y, src.yMax(), lo, hi);
        int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi)) - 1;
        xs = std::max(xs, static_cast<int>(bx0));
        xe = std::min(xe, static_cast<int>(bx1));
        if (xe < xs) continue;
        float u = a.a * (static_cast<float>(xs) + 0.5f) + a.b * py + a.tx;
        float v = a.c * (static_cast<float>(xs) + 0.5f) + a.d * py + a.ty;
        auto* out = static_cast<uint8_t*>(target->pixels) + y * target->pitch + xs * 4;
        for (int x = xs; x <= xe; ++x, u += a.a, v += a.c, out += 4) {
            int tx = std::clamp(static_cast<int>(u), sx0, sx1),
                ty = std::clamp(static_cast<int>(v), sy0, sy1);
            const uint8_t* t = texels + ty * texture->pitch + tx * 4;
            uint32_t r = t[0], g = t[1], b = t[2], al = t[3];
            if (tinted) {
                r = mul(r, tint.r);
                g = mul(g, tint.g);
                b = mul(b, tint.b);
                al = mul(al, tint.a);
            }
            if (al == 255 || (opaque && !tinted)) {
                out[0] = static_cast<uint8_t>(r);
                out[1] = static_cast<uint8_t>(g);
                out[2] = static_cast<uint8_t>(b);
                out[3] = 255;
            } else if (al) {
                uint32_t inv = 255 - al;
                out[0] = static_cast<uint8_t>((r * al + out[0] * inv + 127) / 255);
                out[1] = static_cast<uint8_t>((g * al + out[1] * inv + 127) / 255);
                out[2] = static_cast<uint8_t>((b * al + out[2] * inv + 127) / 255);
                out[3] = static_cast<uint8_t>(al + (out[3] * inv + 127) / 255);
            }
        }
    }
}

}  // namespace engine::detail
