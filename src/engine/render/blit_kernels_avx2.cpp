// The AVX2 set; compiled with -mavx2 and only called on processors that have it. Four pixels
// at a time in AVX2's three-operand encoding: on the AMD EPYC this was measured on, eight lanes
// (and AVX2's gathers for the flat map) took fewer instructions but more time, the loop being
// bound by its scattered texel reads rather than by arithmetic.
#include "engine/render/blit_kernels.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>
#define PEEPSTER_SIMD_ZERO(v) \
    _mm_testz_si128(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(v))
// Four pixels' bytes to 16-bit lanes in one instruction (the compiler takes four).
#define PEEPSTER_SIMD_WIDEN4(T, v) \
    __builtin_bit_cast(T, _mm256_cvtepu8_epi16(__builtin_bit_cast(__m128i, v)))
// Four texel pairs (each half of the register two of them) to the first and the second texels'
// channels in 16-bit lanes: one byte shuffle each, within the halves.
#define PEEPSTER_SIMD_PAIR_LANES4(T, pairs, first, second)                                    \
    do {                                                                                      \
        const __m256i p = __builtin_bit_cast(__m256i, pairs);                                 \
        first = __builtin_bit_cast(                                                           \
            T, _mm256_shuffle_epi8(p, _mm256_setr_epi8(0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9,  \
                                                       -1, 10, -1, 11, -1, 0, -1, 1, -1, 2,   \
                                                       -1, 3, -1, 8, -1, 9, -1, 10, -1, 11, -1))); \
        second = __builtin_bit_cast(                                                          \
            T, _mm256_shuffle_epi8(p, _mm256_setr_epi8(4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 13, \
                                                       -1, 14, -1, 15, -1, 4, -1, 5, -1, 6,   \
                                                       -1, 7, -1, 12, -1, 13, -1, 14, -1, 15, -1))); \
    } while (0)
// Byte 1 of each of four positions (a pixel's fraction of a texel) into its pixel's four channel
// lanes: the positions in both halves, then one byte shuffle.
#define PEEPSTER_SIMD_FRACTION_LANES4(T, position)                                             \
    __builtin_bit_cast(                                                                        \
        T, _mm256_shuffle_epi8(                                                                \
               _mm256_broadcastsi128_si256(__builtin_bit_cast(__m128i, position)),             \
               _mm256_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 5, -1, 5, -1, 5, -1, 5, -1, 9, -1, 9, \
                                -1, 9, -1, 9, -1, 13, -1, 13, -1, 13, -1, 13, -1)))
// A group's sixteen 16-bit channel lanes fit one register: its bilinear weights are made there.
#define PEEPSTER_SIMD_WEIGHTS16
// Sixteen channel lanes below 256 to four pixels' bytes: packed in each half, then the halves'
// low quarters joined.
#define PEEPSTER_SIMD_NARROW4(T, v)                                                        \
    __builtin_bit_cast(T, _mm256_castsi256_si128(_mm256_permute4x64_epi64(                \
                              _mm256_packus_epi16(__builtin_bit_cast(__m256i, v),         \
                                                  __builtin_bit_cast(__m256i, v)),        \
                              0xD8)))
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* avx2BlitKernels() {
    static constexpr BlitKernels k = kernelsOf<4>("avx2");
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
