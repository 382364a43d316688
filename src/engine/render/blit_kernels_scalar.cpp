// The reference inner loops: one pixel at a time, in plain C++.
#include <algorithm>

#include "engine/render/blit_kernels.h"
#include "engine/render/blit_pixel.h"

namespace engine::detail {
namespace {

constexpr int kFracBits = 16;

// The reference reads the four texels of every sample; the flat map is only a shortcut.
template <bool Blend>
void bilinear(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv, int32_t du,
              int32_t dv) {
    const uint8_t* texels = src.texels;
    const ptrdiff_t pitch = src.pitch;
    for (int i = 0; i < n; ++i) {
        if constexpr (Blend)
            if (src.backdrop) out[i] = *src.backdrop;
        const uint8_t* p = texels + (fv >> kFracBits) * pitch + (fu >> kFracBits) * 4;
        const uint32_t c = sampleAt(p, pitch, fu, fv);
        if constexpr (Blend)
            blendOver(c, reinterpret_cast<uint8_t*>(out + i));
        else
            out[i] = c | kBlitAlpha;
        // Wrapping as the vector walks' lanes do.
        fu = static_cast<int32_t>(static_cast<uint32_t>(fu) + static_cast<uint32_t>(du));
        fv = static_cast<int32_t>(static_cast<uint32_t>(fv) + static_cast<uint32_t>(dv));
    }
}

template <bool Blend>
void bilinearRows(const BilinearSource& src, uint32_t* out, ptrdiff_t outPitch, int rows, int n,
                  const int32_t* fu, const int32_t* fv, int32_t du, int32_t dv) {
    for (int row = 0; row < rows; ++row)
        bilinear<Blend>(
            src, reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + row * outPitch), n,
            fu[row], fv[row], du, dv);
}

void translated(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx, uint32_t fy,
                bool backwards) {
    const ptrdiff_t step = backwards ? -4 : 4;
    for (int i = 0; i < n; ++i, top += step) {
        uint64_t a, b;
        std::memcpy(&a, top, 8);
        std::memcpy(&b, top + pitch, 8);
        out[i] = bilerp(a, b, fx, fy) | kBlitAlpha;
    }
}

void blendRow(const uint8_t* src, uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i) blendPixelShift(src + i * 4, dst + i * 4);
}

void fillRow(uint8_t* row, int n, const uint16_t src[4], uint16_t inv) {
    for (int i = 0; i < n; ++i) fillPixel(row + i * 4, src, inv);
}

constexpr BlitKernels kScalar{
    "scalar",           bilinear<false>, bilinear<true>, bilinearRows<false>,
    bilinearRows<true>, translated,      blendRow,       fillRow};

}  // namespace

const BlitKernels& scalarBlitKernels() {
    return kScalar;
}

}  // namespace engine::detail

namespace engine::detail {

void makeReachMap(const uint8_t* texels, int w, int h, ptrdiff_t pitch, uint8_t* reach) {
    const ptrdiff_t stride = pitch / 4;
    auto texel = [&](int x, int y) { return loadPixel(texels + y * pitch + x * 4); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) {
            bool flat = false;
            // The last column and row have no texels right of or below them: never flat.
            if (x + 1 < w && y + 1 < h) {
                const uint32_t t = texel(x, y);
                flat = t == texel(x + 1, y) && t == texel(x, y + 1) && t == texel(x + 1, y + 1);
            }
            reach[y * stride + x] = flat ? 255 : 0;
        }
    // Chebyshev distance to the nearest footprint that is not flat (outside the map counts as
    // one), in two passes over the eight neighbours.
    auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= stride || y >= h) return 0;
        return reach[y * stride + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) {
            int d = reach[y * stride + x];
            if (d) {
                d = std::min({d, at(x - 1, y) + 1, at(x - 1, y - 1) + 1, at(x, y - 1) + 1,
                              at(x + 1, y - 1) + 1});
            }
            reach[y * stride + x] = static_cast<uint8_t>(d);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = static_cast<int>(stride) - 1; x >= 0; --x) {
            int d = reach[y * stride + x];
            if (d) {
                d = std::min({d, at(x + 1, y) + 1, at(x + 1, y + 1) + 1, at(x, y + 1) + 1,
                              at(x - 1, y + 1) + 1});
            }
            reach[y * stride + x] = static_cast<uint8_t>(d);
        }
}

}  // namespace engine::detail
