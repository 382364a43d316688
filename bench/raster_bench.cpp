// The raster background as a host gets it: "RasterPreview" configured through the host entry
// ("GameRoot"."ReceiveGameConfigMessage"), the start panel pressed away, then one frame = engine
// update plus software rendering at 1280 x 720 into a BufferView, 1/60 s steps, seed 1. For each
// motion kind (RasterTypeID 0..5) prints ms per frame (best and median of rounds) and heap
// allocations per frame, with what the frame drew.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/view.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"
#include "frame/pano_main_base.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/raster_kinds.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameTime = 1.0 / 60.0;
// The start panel shrinks for 0.5 s; pictures, GPU copies and text pictures are made by then.
constexpr int kWarmUpFrames = 120;
constexpr int kRounds = 5;
constexpr int kFramesPerRound = 300;
// Long enough that the countdown never ends the run while it is measured.
constexpr int kSceneTime = 600;

using Kind = bench::RasterKind;
constexpr const auto& kKinds = bench::kRasterKinds;

struct Result {
    bool ok = false;
    std::string why;
    double bestMs = 0.0;
    double medianMs = 0.0;
    double allocsPerFrame = 0.0;
    engine::RenderSystem::Stats stats;
};

std::string configJson(const Kind& kind) {
    return R"({"SceneTime":)" + std::to_string(kSceneTime) +
           R"(,"SceneName":"RasterPreview","RasterTypeID":)" + std::to_string(kind.id) +
           R"(,"RasterName":")" + kind.picture + R"(","RasterSpeed":180})";
}

double msPerFrame(peepster::Module& module, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) module.step(kFrameTime);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - t0;
    return spent.count() / frames;
}

Result measure(const Kind& kind) {
    Result r;
    peepster::ModuleConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.logToStderr = false;
    std::unique_ptr<peepster::Module> module = peepster::Module::create(config);
    if (!module) {
        r.why = "module did not start";
        return r;
    }
    engine::BufferView view(kWidth, kHeight);
    module->attachView(&view);
    module->step(kFrameTime);
    module->sendConfig(configJson(kind));
    for (int i = 0; i < 10 && module->activeScene() != "RasterPreview"; ++i)
        module->step(kFrameTime);
    if (module->activeScene() != "RasterPreview") {
        r.why = "scene RasterPreview did not come up (active: \"" + module->activeScene() + "\")";
        return r;
    }
    engine::Engine& e = module->engine();
    // The panel covers the raster until start is pressed, as in every game.
    if (auto* panel = e.findObjectOfType<Pano_MainBase>()) panel->OnButtonStartGame();
    for (int i = 0; i < kWarmUpFrames; ++i) module->step(kFrameTime);

    auto* background = e.findObjectOfType<BackgroundRunning>();
    if (!background) {
        r.why = "no BackgroundRunning in the scene";
        return r;
    }
    if (static_cast<int>(background->gType) != kind.id + 1) {
        r.why = "motion in force is " + std::to_string(static_cast<int>(background->gType)) +
                ", not the one configured";
        return r;
    }
    const bool turning = kind.id >= 4;
    engine::Image* shown = turning ? background->img_Spiral.get() : background->img_BG.get();
    if (!shown || !shown->sprite) {
        r.why =
            std::string("the raster picture BackgroundPicture/") + kind.picture + " did not load";
        return r;
    }

    std::vector<double> rounds;
    const uint64_t a0 = bench::allocationCount();
    for (int i = 0; i < kRounds; ++i) rounds.push_back(msPerFrame(*module, kFramesPerRound));
    const uint64_t allocations = bench::allocationCount() - a0;
    std::sort(rounds.begin(), rounds.end());
    r.ok = true;
    r.bestMs = rounds.front();
    r.medianMs = rounds[rounds.size() / 2];
    r.allocsPerFrame = static_cast<double>(allocations) / (kRounds * kFramesPerRound);
    r.stats = e.render().lastFrameStats();
    // The last frames, to look at, beside the build rather than wherever the bench was started.
    if (kind.id == 2) view.writePng(PEEPSTER_BENCH_BINARY_DIR "/raster_bench_left.png");
    if (kind.id == 4) view.writePng(PEEPSTER_BENCH_BINARY_DIR "/raster_bench_spiral.png");
    module->attachView(nullptr);
    return r;
}

}  // namespace

// Arguments pick the kinds by id (as "4 5"); none measures them all.
int main(int argc, char** argv) {
    engine::Log::setStderr(false);
    std::printf(
        "raster: RasterPreview via %s.%s, %dx%d BufferView, %d rounds of %d frames after %d "
        "warm-up frames\n",
        std::string(peepster::kHostObject).c_str(), std::string(peepster::kConfigMethod).c_str(),
        kWidth, kHeight, kRounds, kFramesPerRound, kWarmUpFrames);
    std::printf("%-4s %-26s %-26s %9s %9s %12s %6s %7s %6s\n", "id", "motion", "picture", "best ms",
                "median ms", "allocs/frame", "tiles", "images", "texts");
    int failures = 0;
    for (const Kind& kind : kKinds) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted |= std::atoi(argv[i]) == kind.id;
        if (!wanted) continue;
        const Result r = measure(kind);
        if (!r.ok) {
            std::printf("%-4d %-26s %-26s not measured: %s\n", kind.id, kind.motion,
                        kind.picture, r.why.c_str());
            ++failures;
            continue;
        }
        std::printf("%-4d %-26s %-26s %9.3f %9.3f %12.3f %6d %7d %6d\n", kind.id,
                    kind.motion, kind.picture, r.bestMs, r.medianMs, r.allocsPerFrame,
                    r.stats.tiles, r.stats.images, r.stats.texts);
    }
    return failures == 0 ? 0 : 1;
}
