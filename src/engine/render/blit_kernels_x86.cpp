// The x86-64 baseline set (SSE2, which every x86-64 processor has), four pixels at a time.
#include "engine/render/blit_kernels.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#define PEEPSTER_SIMD_ZERO(v) \
    (_mm_movemask_epi8(_mm_cmpeq_epi8(reinterpret_cast<__m128i>(v), _mm_setzero_si128())) == 0xFFFF)
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* sse2BlitKernels() {
    static constexpr BlitKernels k = kernelsOf<4>("sse2");
    return &k;
}
}  // namespace engine::detail
#else
namespace engine::detail {
const BlitKernels* sse2BlitKernels() {
    return nullptr;
}
}  // namespace engine::detail
#endif
