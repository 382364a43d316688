#pragma once
// Engine-internal: one pixel of each blit rule, shared by the scalar reference and the tails of
// the vector loops (so that both give the same pixels by construction).

#include <cstdint>
#include <cstring>

namespace engine::detail {

// The alpha byte of an RGBA32 pixel read as a little-endian 32-bit word (bytes R, G, B, A).
inline constexpr uint32_t kBlitAlpha = 0xFF000000u;

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The four channels of a pixel spread into four 16-bit lanes (channels 0 and 2 in the low
// half, 1 and 3 in the high half), so that a weighted sum of up to 256 x 255 per lane needs
// no carries between them.
inline uint64_t spreadPixel(uint32_t p) {
    return (p & 0x00FF00FFu) | (static_cast<uint64_t>(p & 0xFF00FF00u) << 24);
}
inline uint32_t gatherPixel(uint64_t s) {
    s &= 0x00FF00FF00FF00FFull;
    return static_cast<uint32_t>(s) | static_cast<uint32_t>(s >> 24);
}

// Bilinear blend of the texel pairs `top` (x0, x0 + 1 of row y0) and `bottom` (of row y0 + 1)
// with 8-bit fractions fx, fy; the four weights add up to 256.
inline uint32_t bilerp(uint64_t top, uint64_t bottom, uint32_t fx, uint32_t fy) {
    const uint32_t w11 = (fx * fy + 128) >> 8, w01 = fx - w11, w10 = fy - w11,
                   w00 = 256 - fx - fy + w11;
    const uint64_t sum = spreadPixel(static_cast<uint32_t>(top)) * w00 +
                         spreadPixel(static_cast<uint32_t>(top >> 32)) * w01 +
                         spreadPixel(static_cast<uint32_t>(bottom)) * w10 +
                         spreadPixel(static_cast<uint32_t>(bottom >> 32)) * w11 +
                         0x0080008000800080ull;
    return gatherPixel(sum >> 8);
}

// The bilinear sample whose upper-left texel is at `p` (16.16 fractions fu, fv). Where the four
// texels are equal (the flat areas that make up most of a picture) the texel is taken as it is.
inline uint32_t sampleAt(const uint8_t* p, ptrdiff_t pitch, int32_t fu, int32_t fv) {
    uint64_t top, bottom;
    std::memcpy(&top, p, 8);
    std::memcpy(&bottom, p + pitch, 8);
    const auto c = static_cast<uint32_t>(top);
    if (top == bottom && c == static_cast<uint32_t>(top >> 32)) return c;
    return bilerp(top, bottom, (static_cast<uint32_t>(fu) >> 8) & 0xFF,
                  (static_cast<uint32_t>(fv) >> 8) & 0xFF);
}

// `c` over the pixel at `out` with SDL's blend rule (source over):
// (s a + d (255 - a) + 127) / 255 per channel, the alpha channel a + (d (255 - a) + 127) / 255.
inline void blendOver(uint32_t c, uint8_t* out) {
    const uint32_t al = c >> 24;
    if (al == 255) {
        std::memcpy(out, &c, 4);
        return;
    }
    if (!al) return;
    const uint32_t inv = 255 - al;
    out[0] = static_cast<uint8_t>(((c & 0xFF) * al + out[0] * inv + 127) / 255);
    out[1] = static_cast<uint8_t>(((c >> 8 & 0xFF) * al + out[1] * inv + 127) / 255);
    out[2] = static_cast<uint8_t>(((c >> 16 & 0xFF) * al + out[2] * inv + 127) / 255);
    out[3] = static_cast<uint8_t>(al + (out[3] * inv + 127) / 255);
}

// One pixel by blitBlend's rule: alpha 0 keeps the target, 255 replaces it, others give
// (s a >> 8) + (d (255 - a) >> 8) per channel, the alpha channel with s = 255, except that an
// opaque target stays opaque (the shifts alone would leave it at 254 or below, and a frame
// drawn over an opaque ground must come out opaque).
inline void blendPixelShift(const uint8_t* src, uint8_t* dst) {
    const uint32_t a = src[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    for (int ch = 0; ch < 3; ++ch)
        dst[ch] = static_cast<uint8_t>((src[ch] * a >> 8) + (dst[ch] * (255 - a) >> 8));
    if (dst[3] != 255) dst[3] = static_cast<uint8_t>((255 * a >> 8) + (dst[3] * (255 - a) >> 8));
}

// One pixel of fillBlend: out = (src[ch] + p inv) / 255.
inline void fillPixel(uint8_t* p, const uint16_t src[4], uint16_t inv) {
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t v = static_cast<uint32_t>(src[ch]) + p[ch] * uint32_t{inv};
        p[ch] = static_cast<uint8_t>(v / 255);
    }
}

}  // namespace engine::detail
