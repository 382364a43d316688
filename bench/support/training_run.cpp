/*
 * Builds a repeatable engine, steps it frame by frame and reports the CPU time and heap
 * allocations of the stretch. Each measurement reads cpuSeconds() and allocationCount() before its
 * loop and subtracts those readings afterwards, so work on the process's other threads is
 * included. playTrainingRun() covers a whole run from Main back to Main; measureSteadyPlay()
 * covers a fixed number of frames, and measureDrawnSteadyPlay() wraps it with a temporary render
 * target.
 */
#include "support/training_run.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "engine/platform/random.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "frame/receive_local_data.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/alloc_counter.h"

namespace bench {

std::unique_ptr<engine::Engine> makeBenchEngine(engine::EngineConfig config) {
    // The asset root and the seed replace whatever the caller's config holds.
    config.assetRoot = PEEPSTER_BENCH_ASSET_DIR;
    config.seed = 1;
    auto e = std::make_unique<engine::Engine>(config);
    e->setRenderingEnabled(false);
    engine::random().seed(1);
    peepster::registerAllScenes(e->sceneRegistry());
    return e;
}

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

SteadyFigures measureSteadyPlay(engine::Engine& e, int frames) {
    SteadyFigures f;
    f.frames = frames;
    const uint64_t a0 = allocationCount();
    const double t0 = cpuSeconds();
    trapAllocations(true);
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = allocationCount();
        e.step(kStep);
        // A frame counts once here however many allocations it makes; f.allocations takes them
        // all.
        if (allocationCount() != before) ++f.framesWithAllocations;
    }
    trapAllocations(false);
    f.cpuMs = (cpuSeconds() - t0) * 1e3;
    f.allocations = allocationCount() - a0;
    return f;
}

SteadyFigures measureDrawnSteadyPlay(engine::Engine& e, int warmFrames, int frames) {
    engine::BufferView view(1280, 720);
    engine::RenderTarget* before = e.render().target();
    const bool wasRendering = e.renderingEnabled();
    // view lives on this stack frame, so the earlier target must be attached again before
    // returning, or the engine would be left pointing at a dead buffer.
    e.render().attachTarget(&view);
    e.setRenderingEnabled(true);
    for (int i = 0; i < warmFrames; ++i) e.step(kStep);
    const SteadyFigures f = measureSteadyPlay(e, frames);
    e.render().attachTarget(before);
    e.setRenderingEnabled(wasRendering);
    return f;
}

const char* allocationsCounted() {
    return countsMalloc() ? "operator new and malloc" : "operator new only";
}

void printSteadyAllocations(const char* what, const SteadyFigures& f) {
    std::printf(
        "%-44s %9.3f allocations/frame (%llu in %d frames, %d frames with any; %s)  goal 0\n", what,
        f.frames ? static_cast<double>(f.allocations) / f.frames : 0.,
        static_cast<unsigned long long>(f.allocations), f.frames, f.framesWithAllocations,
        allocationsCounted());
}

std::string trainingConfigJson(const char* sceneName) {
    ReceiveLocalData d;
    d.SceneTime = 110;
    d.SceneName = sceneName;
    d.RasterTypeID = 2;
    d.RasterName = "thebigsquare_blackandred";
    d.RasterSpeed = 180.f;
    return d.ToJson();
}

RunFigures playTrainingRun(engine::Engine& e, const char* sceneName, engine::InputSource* source,
                           const std::function<void(RunFigures&)>& eachFrame) {
    peepster::BotSwitch bots;
    // bots is a local, so the source has to be unset again before this function returns.
    e.input().setSource(source ? source : &bots);
    e.loadSceneAsync("Main", false);
    // Main is loaded and stepped before the first readings, which keeps this step out of the
    // figures.
    e.step(kStep);

    RunFigures f;
    const uint64_t allocs = allocationCount();
    const double t0 = cpuSeconds();
    e.host().post({std::string(peepster::kHostObject), std::string(peepster::kConfigMethod),
                   trainingConfigJson(sceneName)});
    bool left = false;
    // The cap is 60 * 130 = 7800 frames. The configured 110 s take 6600 of them, leaving 1200 for
    // the way in and back; a run that reaches the cap keeps ended false.
    for (; f.frames < 60 * 130; ++f.frames) {
        e.step(kStep);
        // The callback sees cpuMs and allocations still at 0, and its own cost goes into the
        // totals.
        if (eachFrame) eachFrame(f);
        if (e.activeSceneName() == sceneName) left = true;
        // Main is also where the run starts, so it means the end only after sceneName has been
        // active once.
        if (left && e.activeSceneName() == "Main") {
            f.ended = true;
            break;
        }
    }
    f.cpuMs = (cpuSeconds() - t0) * 1e3;
    f.allocations = allocationCount() - allocs;
    e.input().setSource(nullptr);
    return f;
}

void printRuns(const char* what, RunFigures* runs, int count, const char* goal) {
    std::sort(runs, runs + count,
              [](const RunFigures& a, const RunFigures& b) { return a.cpuMs < b.cpuMs; });
    const RunFigures& best = runs[0];
    // count must be at least 1. For an even count this is the upper of the two middle runs: of 4
    // runs, runs[2].
    const RunFigures& median = runs[count / 2];
    const std::string hops = best.hops < 0 ? "" : ", " + std::to_string(best.hops) + " hops";
    std::printf(
        "%-44s %9.2f ms CPU best, %9.2f median of %d  (%d frames, %.2f us/frame, %llu allocations, "
        "%d games%s%s)%s\n",
        what, best.cpuMs, median.cpuMs, count, best.frames,
        best.cpuMs * 1e3 / std::max(1, best.frames),
        static_cast<unsigned long long>(best.allocations), best.games, hops.c_str(),
        best.ended ? "" : ", did not end", goal);
}

bool wantedPart(int argc, char** argv, const char* part) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == part) return true;
    return false;
}

}  // namespace bench
