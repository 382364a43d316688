// Wall time of one drawn frame (step + render into a host buffer) per scene, with the bots
// playing, through the module as a host drives it: the native side of the web benchmark
// (bench/web/web_bench.mjs runs the same scenes in Chromium and prints both).
//   scene_frame_bench [WIDTH HEIGHT]   prints "<scene label>\t<ms per frame>\t<configuration>" lines

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "scene_frame_runs.h"

namespace {

constexpr int kWarmFrames = 120;
constexpr int kBlocks = 5;
constexpr int kBlockFrames = 120;

double frameMs(const bench::SceneRun& run, int width, int height) {
    peepster::ModuleConfig mc;
    mc.assetRoot = PEEPSTER_BENCH_ASSET_DIR;
    mc.width = width;
    mc.height = height;
    mc.seed = 7;
    mc.logToStderr = false;
    auto module = peepster::Module::create(mc);
    if (!module) std::exit(1);
    peepster::BotSwitch bots;
    peepster::registerAllBots();
    module->engine().input().setSource(&bots);
    if (*run.config) module->sendConfig(run.config);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    auto frame = [&] {
        module->step(1.0 / 60.0);
        module->renderInto(pixels.data(), width, height, width * 4);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    std::vector<double> blocks;
    for (int b = 0; b < kBlocks; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlockFrames; ++i) frame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        blocks.push_back(took.count() / kBlockFrames);
    }
    module->engine().input().setSource(nullptr);
    module.reset();
    std::sort(blocks.begin(), blocks.end());
    return blocks[blocks.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc >= 3 ? std::atoi(argv[1]) : 1280;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 720;
    engine::Log::setStderr(false);
    std::printf("# ms per drawn frame at %dx%d (median of %d blocks of %d frames, bots playing)\n",
                width, height, kBlocks, kBlockFrames);
    for (const bench::SceneRun& run : bench::kSceneRuns)
        std::printf("%s\t%.3f\t%s\n", run.label, frameMs(run, width, height), run.config);
    return 0;
}
