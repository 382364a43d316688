// The WebAssembly SIMD128 set, four pixels at a time, in a web build compiled with -msimd128
// (a browser without SIMD128 refuses such a module as a whole, so nothing is chosen at run time).
#include "engine/render/blit_kernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define PEEPSTER_SIMD_ZERO(v) (!wasm_v128_any_true(reinterpret_cast<v128_t>(v)))
// The bilinear weights made in 16-bit channel lanes: a little faster under V8 (the spiral at
// 2340x1080 1.73-1.76 ms against 1.79-1.89), though a group's channels take two registers.
#define PEEPSTER_SIMD_WEIGHTS16
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* simd128BlitKernels() {
    static constexpr BlitKernels k = kernelsOf<4>("simd128");
    return &k;
}
}  // namespace engine::detail
#else
namespace engine::detail {
const BlitKernels* simd128BlitKernels() {
    return nullptr;
}
}  // namespace engine::detail
#endif
