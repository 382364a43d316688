// What the host's frames being opaque costs: setting every pixel's alpha to 255 after drawing
// (BufferView::makeOpaque), at a landscape and a tall phone screen.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/view.h"

namespace {

void BM_MakeOpaque(benchmark::State& state) {
    engine::Log::setStderr(false);
    engine::Engine e;  // the view's renderer needs the engine's video set-up
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::BufferView view(w, h);
    for (auto _ : state) {
        view.makeOpaque();
        benchmark::DoNotOptimize(view.pixels());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(w) * h / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_MakeOpaque)->Args({1280, 720})->Args({1080, 2340})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
