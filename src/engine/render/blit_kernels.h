#pragma once
// Engine-internal: the inner loops of the software blits, one set per instruction set. The
// scalar set is the reference; every vector set gives the same pixels (the tests compare them
// over every raster kind). The set in use is chosen once, by what the processor has: AVX2 or
// SSE4.1 on x86-64 (the portable build keeps SSE2 for processors without them), NEON on ARM64,
// SIMD128 in a WebAssembly build made with it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

/// The texels a bilinear walk reads. Texel rows are `pitch` bytes apart; a row's pixels and the
/// rows and columns read fit 15 bits.
struct BilinearSource {
    const uint8_t* texels;
    ptrdiff_t pitch;
    /// Optional (null for none), for each texel (same layout, pitch / 4 a row): 0 where the
    /// four texels of its footprint (it, right, below, below right) are not all equal (and in
    /// the last column and row), else how far, in texels across and down (at most 255), the
    /// nearest such footprint is: every footprint whose upper-left texel is nearer than that is
    /// flat, and of the same colour. A walk may take a flat sample from the texel alone, and
    /// fill a run of pixels that stays that near with one colour; the pixels stay the same.
    const uint8_t* reach = nullptr;
    /// Optional, blending walks only: the target holds this colour everywhere (it is not
    /// read), and every pixel is written, as if the colour had been filled first.
    const uint32_t* backdrop = nullptr;
};
/// Makes the reach map (see BilinearSource) of `h` rows of `w` texels, `pitch` bytes apart,
/// into `reach` (pitch / 4 entries a row).
void makeReachMap(const uint8_t* texels, int w, int h, ptrdiff_t pitch, uint8_t* reach);

/// A bilinear walk over texels whose four-texel footprints all lie inside the buffer: `n`
/// pixels from the fixed-point position (fu, fv) (16 fraction bits, the upper-left texel of the
/// four), stepping (du, dv) a pixel.
using BilinearFn = void (*)(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                            int32_t du, int32_t dv);
/// The rows a band walk takes at most.
constexpr int kBandRows = 8;
/// `rows` (at most kBandRows) bilinear walks of `n` pixels each, row r into the pixels
/// r outPitch bytes on from `out`, from (fu[r], fv[r]), all stepping (du, dv): the pixels of `rows`
/// BilinearFn walks.
using BilinearRowsFn = void (*)(const BilinearSource& src, uint32_t* out, ptrdiff_t outPitch,
                                int rows, int n, const int32_t* fu, const int32_t* fv, int32_t du,
                                int32_t dv);
/// `n` opaque pixels one texel apart along a row (forwards from `top`, or backwards when
/// `backwards`: pixel i reads the pair at top - 4 i), all with the 8-bit fractions fx, fy.
using TranslatedFn = void (*)(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n,
                              uint32_t fx, uint32_t fy, bool backwards);
/// `n` pixels of `src` over `dst` by blitBlend's rule (see software_blit.h).
using BlendRowFn = void (*)(const uint8_t* src, uint8_t* dst, int n);
/// `n` pixels of `row` with one colour blended over them: out = (src[ch] + p inv) / 255 per
/// channel, `src` holding c a + 127 (255 a + 127 for alpha).
using FillRowFn = void (*)(uint8_t* row, int n, const uint16_t src[4], uint16_t inv);

struct BlitKernels {
    const char* name;
    BilinearFn bilinearOpaque;  // writes the samples, alpha set to 255
    BilinearFn bilinearBlend;   // writes them over the target (source over)
    BilinearRowsFn bilinearRowsOpaque;
    BilinearRowsFn bilinearRowsBlend;
    TranslatedFn translated;
    BlendRowFn blendRow;
    FillRowFn fillRow;
};

/// The set in use.
const BlitKernels& blitKernels();
/// The plain C++ reference.
const BlitKernels& scalarBlitKernels();
/// Every set this processor can run, the scalar one first.
std::vector<const BlitKernels*> runnableBlitKernels();
/// Uses `k` (one of runnableBlitKernels) from now on; null goes back to the processor's best.
void useBlitKernels(const BlitKernels* k);
/// The name of the set in use ("avx2", "sse4.1", "sse2", "neon", "simd128", "scalar").
const char* blitPathName();

// The sets, where the build has them (null otherwise).
const BlitKernels* sse2BlitKernels();
const BlitKernels* sse41BlitKernels();
const BlitKernels* avx2BlitKernels();
const BlitKernels* neonBlitKernels();
const BlitKernels* simd128BlitKernels();

}  // namespace engine::detail
