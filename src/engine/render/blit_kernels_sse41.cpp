// The SSE4.1 set, four pixels at a time; compiled with -msse4.1 and only called on processors
// that have it.
#include "engine/render/blit_kernels.h"

#if defined(__x86_64__) && defined(__SSE4_1__)
#include <smmintrin.h>
#define PEEPSTER_SIMD_ZERO(v) \
    _mm_testz_si128(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(v))
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* sse41BlitKernels() {
    static constexpr BlitKernels k = kernelsOf<4>("sse4.1");
    return &k;
}
}  // namespace engine::detail
#else
namespace engine::detail {
const BlitKernels* sse41BlitKernels() {
    return nullptr;
}
}  // namespace engine::detail
#endif
