// The AVX2 set, eight pixels at a time; compiled with -mavx2 and only called on processors
// that have it.
#include "engine/render/blit_kernels.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>
#define PEEPSTER_SIMD_ZERO(v) \
    _mm_testz_si128(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(v))
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* avx2BlitKernels() {
    static constexpr BlitKernels k = kernelsOf<8>("avx2");
    return &k;
}
}  // namespace engine::detail
#else
namespace engine::detail {
const BlitKernels* avx2BlitKernels() {
    return nullptr;
}
}  // namespace engine::detail
#endif
