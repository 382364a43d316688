// The NEON set for ARM64 (NEON is part of every ARM64 processor), four pixels at a time.
#include "engine/render/blit_kernels.h"

#if defined(__aarch64__)
#include <arm_neon.h>
#define PEEPSTER_SIMD_ZERO(v) (vmaxvq_u32(v) == 0)
#include "engine/render/blit_simd.h"

namespace engine::detail {
const BlitKernels* neonBlitKernels() {
    static constexpr BlitKernels k = kernelsOf<4>("neon");
    return &k;
}
}  // namespace engine::detail
#else
namespace engine::detail {
const BlitKernels* neonBlitKernels() {
    return nullptr;
}
}  // namespace engine::detail
#endif
