#include "engine/render/software_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// p + (q - p) * f / 256 on all four bytes at once (f in 0..256).
inline uint32_t lerp4(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256 - f;
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// The alpha byte of an RGBA32 pixel read as a 32-bit word (bytes R, G, B, A in memory).
constexpr uint32_t kAlphaMask = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF000000u : 0x000000FFu;

// Fixed point with 16 fraction bits for texel positions.
constexpr float kOne = 65536.f;

struct Span {
    const SDL_Surface* texture;
    int sx0, sy0, sx1, sy1;
    SDL_Color tint;
    bool tinted, opaque;
};

// Writes `texel` (bytes R, G, B, A) over `out` with SDL's blend rule, the tint multiplied in.
inline void put(const Span& s, uint32_t texel, uint8_t* out) {
    uint8_t t[4];
    std::memcpy(t, &texel, 4);
    uint32_t r = t[0], g = t[1], b = t[2], al = t[3];
    if (s.tinted) {
        r = mul(r, s.tint.r);
        g = mul(g, s.tint.g);
        b = mul(b, s.tint.b);
        al = mul(al, s.tint.a);
    }
    if (al == 255 || (s.opaque && !s.tinted)) {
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

// One row of `n` pixels from texel position (u, v), stepping (du, dv) a pixel. Nearest sampling
// takes the texel under the pixel centre; bilinear weighs the four texels around it.
template <bool Bilinear>
void drawSpan(const Span& s, uint8_t* out, int n, float u, float v, float du, float dv) {
    const auto* texels = static_cast<const uint8_t*>(s.texture->pixels);
    const int pitch = s.texture->pitch;
    if constexpr (!Bilinear) {
        for (int i = 0; i < n; ++i, u += du, v += dv, out += 4) {
            int tx = std::clamp(static_cast<int>(u), s.sx0, s.sx1),
                ty = std::clamp(static_cast<int>(v), s.sy0, s.sy1);
            put(s, load(texels + ty * pitch + tx * 4), out);
        }
    } else {
        // Texel centres sit at +0.5: shift so that the integer part is the upper-left texel.
        auto fu = static_cast<int32_t>(std::lround((u - 0.5f) * kOne));
        auto fv = static_cast<int32_t>(std::lround((v - 0.5f) * kOne));
        const auto dfu = static_cast<int32_t>(std::lround(du * kOne));
        const auto dfv = static_cast<int32_t>(std::lround(dv * kOne));
        // Inside the source all the way (the walk is a straight line, so its two ends tell):
        // the four texels need no clamping, and untinted opaque results are stored as they are.
        const int32_t lu = fu + dfu * (n - 1), lv = fv + dfv * (n - 1);
        const bool inside = std::min(fu, lu) >> 16 >= s.sx0 && (std::max(fu, lu) >> 16) < s.sx1 &&
                            std::min(fv, lv) >> 16 >= s.sy0 && (std::max(fv, lv) >> 16) < s.sy1;
        if (inside) {
            const bool plain = !s.tinted;
            auto* o = reinterpret_cast<uint32_t*>(out);
            for (int i = 0; i < n; ++i, fu += dfu, fv += dfv) {
                const uint8_t* t = texels + (fv >> 16) * pitch + (fu >> 16) * 4;
                const uint32_t wx = (static_cast<uint32_t>(fu) >> 8) & 0xFF,
                               wy = (static_cast<uint32_t>(fv) >> 8) & 0xFF;
                const uint32_t t00 = load(t), t01 = load(t + 4), t10 = load(t + pitch),
                               t11 = load(t + pitch + 4);
                // Flat areas (most of an enlarged picture) need no blending.
                uint32_t p = t00;
                if (((t00 ^ t01) | (t00 ^ t10) | (t00 ^ t11)) != 0)
                    p = lerp4(lerp4(t00, t01, wx), lerp4(t10, t11, wx), wy);
                if (plain && (s.opaque || (p & kAlphaMask) == kAlphaMask))
                    o[i] = p | kAlphaMask;
                else
                    put(s, p, out + i * 4);
            }
            return;
        }
        for (int i = 0; i < n; ++i, fu += dfu, fv += dfv, out += 4) {
            int x = fu >> 16, y = fv >> 16;
            uint32_t wx = (static_cast<uint32_t>(fu) >> 8) & 0xFF,
                     wy = (static_cast<uint32_t>(fv) >> 8) & 0xFF;
            int x0 = std::clamp(x, s.sx0, s.sx1), x1 = std::clamp(x + 1, s.sx0, s.sx1);
            int y0 = std::clamp(y, s.sy0, s.sy1), y1 = std::clamp(y + 1, s.sy0, s.sy1);
            const uint8_t* r0 = texels + y0 * pitch;
            const uint8_t* r1 = texels + y1 * pitch;
            uint32_t top = lerp4(load(r0 + x0 * 4), load(r0 + x1 * 4), wx);
            uint32_t bottom = lerp4(load(r1 + x0 * 4), load(r1 + x1 * 4), wx);
            put(s, lerp4(top, bottom, wy), out);
        }
    }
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

    Span span{texture,
              std::max(0, static_cast<int>(std::floor(src.x))),
              std::max(0, static_cast<int>(std::floor(src.y))),
              std::min(texture->w - 1, static_cast<int>(std::ceil(src.xMax())) - 1),
              std::min(texture->h - 1, static_cast<int>(std::ceil(src.yMax())) - 1),
              tint,
              tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255,
              opaque};
    if (span.sx1 < span.sx0 || span.sy1 < span.sy0) return;
    // Enlarged (under about one texel a pixel): nearest sampling would show the texels as
    // stair-steps, so they are blended. Shrunk, nearest is as good and cheaper.
    const bool bilinear = std::fabs(a.det()) < 0.8f;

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
        if (bilinear)
            drawSpan<true>(span, out, xe - xs + 1, u, v, a.a, a.c);
        else
            drawSpan<false>(span, out, xe - xs + 1, u, v, a.a, a.c);
    }
}

}  // namespace engine::detail
