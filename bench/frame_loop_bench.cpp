// The frame loop with 1,000 active objects of two trivial components each, headless, fixed step,
// rendering off: time and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "support/alloc_counter.h"

namespace {

struct Spin : engine::Component {
    float angle = 0.f;
    void update() override { angle += engine::Engine::current().deltaTime(); }
};

// Adds update and fixedUpdate calls into one total, so frames is not a plain frame number.
struct Count : engine::Component {
    int frames = 0;
    void update() override { ++frames; }
    void fixedUpdate() override { ++frames; }
};

// The library may call this several times with growing iteration counts; each call builds its own
// engine and scene, outside the timed loop.
void BM_FrameLoop1000Objects(benchmark::State& state) {
    engine::Log::setStderr(false);
    engine::Engine e;
    e.setRenderingEnabled(false);
    e.sceneRegistry().add("Bench", [](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            auto& o = s.createObject("o" + std::to_string(i));
            o.addComponent<Spin>();
            o.addComponent<Count>();
        }
    });
    e.loadSceneAsync("Bench", false);
    // Untimed steps let the requested scene come up and its first-frame allocations happen before
    // the counter is read; without them, set-up would be charged to the steady frames.
    for (int i = 0; i < 10; ++i) e.step(1.0 / 60.0);

    uint64_t allocBefore = bench::allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        e.step(1.0 / 60.0);
        ++frames;
    }
    uint64_t allocs = bench::allocationCount() - allocBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    // The rate flag divides frames by measured seconds and the invert flag flips it: 500 frames in
    // 0.25 s is 2,000 per second, shown as 0.0005 s.
    state.counters["s_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
