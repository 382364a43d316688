// Chooses the blits' inner loops once, by what the processor has.
#include <atomic>

#include "engine/render/blit_kernels.h"

namespace engine::detail {
namespace {

bool runs(const BlitKernels* k) {
    // Has to come first: a set the build lacks is null as well, so a null `k` would match it in
    // the comparisons below.
    if (!k) return false;
#if defined(__x86_64__)
    if (k == avx2BlitKernels()) return __builtin_cpu_supports("avx2");
    if (k == sse41BlitKernels()) return __builtin_cpu_supports("sse4.1");
#endif
    return true;
}

const BlitKernels* best() {
    // Order is preference, as the first runnable set wins: with SSE4.1 but no AVX2, the SSE4.1 set
    // is taken before SSE2 is looked at.
    for (const BlitKernels* k : {avx2BlitKernels(), sse41BlitKernels(), neonBlitKernels(),
                                 simd128BlitKernels(), sse2BlitKernels()})
        if (runs(k)) return k;
    return &scalarBlitKernels();
}

// Null until first use; threads that both find it null work out the same set and store the same
// pointer.
std::atomic<const BlitKernels*> inUse{nullptr};

}  // namespace

const BlitKernels& blitKernels() {
    const BlitKernels* k = inUse.load(std::memory_order_relaxed);
    if (!k) {
        k = best();
        inUse.store(k, std::memory_order_relaxed);
    }
    return *k;
}

std::vector<const BlitKernels*> runnableBlitKernels() {
    std::vector<const BlitKernels*> out{&scalarBlitKernels()};
    for (const BlitKernels* k : {sse2BlitKernels(), sse41BlitKernels(), avx2BlitKernels(),
                                 neonBlitKernels(), simd128BlitKernels()})
        if (runs(k)) out.push_back(k);
    return out;
}

void useBlitKernels(const BlitKernels* k) {
    // `k` is stored without asking runs(), so the caller must pass a runnable set.
    inUse.store(k ? k : best(), std::memory_order_relaxed);
}

const char* blitPathName() {
    return blitKernels().name;
}

}  // namespace engine::detail
