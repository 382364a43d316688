// The WebAssembly SIMD128 set, four pixels at a time, in a web build compiled with -msimd128
// (a browser without SIMD128 refuses such a module as a whole, so nothing is chosen at run time).
#include "engine/render/blit_kernels.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define PEEPSTER_SIMD_ZERO(v) (!wasm_v128_any_true(reinterpret_cast<v128_t>(v)))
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
