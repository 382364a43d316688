// Flapwing, measured: a whole 110-second training run played by the bot (headless at 60 fps,
// rendering off, then software rendering at 1280x720), and the scene reload after a death once
// the assets are cached. Prints its figures; the goals are in the lines it prints.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "frame/static_date.h"
#include "games/flapwing/bot/flapwing_bot.h"
#include "games/flapwing/flapwing_game.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/scene/flapwing_scene.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/training_run.h"
#include "tests/support/scene_slots.h"

namespace {

using bench::cpuSeconds;
using bench::kStep;

std::unique_ptr<engine::Engine> makeEngine() {
    peepster::resetProcessState();
    test_support::clearSceneSlots<Bird_GameManager>();
    engine::EngineConfig config;
    config.assetRoot = PEEPSTER_BENCH_ASSET_DIR;
    config.seed = 1;
    auto e = std::make_unique<engine::Engine>(config);
    engine::random().seed(1);
    peepster::registerAllScenes(e->sceneRegistry());
    peepster::registerBotOf(peepster::kFlapwingGame);
    return e;
}

using bench::RunFigures;

// "Main" up, the configuration delivered, the bot playing until the run is over and "Main" is back.
RunFigures trainingRun(engine::RenderTarget* view) {
    auto e = makeEngine();
    e->setRenderingEnabled(view != nullptr);
    if (view) e->render().attachTarget(view);
    RunFigures f = bench::playTrainingRun(*e, "Flapwing");
    if (view) e->render().attachTarget(nullptr);
    if (auto* bot = dynamic_cast<peepster::FlapwingBot*>(peepster::botForScene("Flapwing")))
        f.games = bot->games();
    e.reset();
    peepster::resetProcessState();
    return f;
}

// Runs `repeats` training runs and prints the best and the median (the machine is shared).
void measureRuns(const char* what, engine::RenderTarget* view, int repeats, const char* goal) {
    std::vector<RunFigures> runs;
    for (int i = 0; i < repeats; ++i) runs.push_back(trainingRun(view));
    bench::printRuns(what, runs.data(), repeats, goal);
}

// The reload a death asks for: the frame that replaces "Flapwing" with a fresh one.
void reloads() {
    auto e = makeEngine();
    e->setRenderingEnabled(false);
    e->loadSceneAsync("Flapwing", false);
    e->step(kStep);
    e->step(kStep);
    // Warm-up: every sprite, clip and font cached.
    for (int i = 0; i < 5; ++i) {
        e->loadSceneAsync("Flapwing", false);
        e->step(kStep);
    }
    std::vector<double> us;
    uint64_t allocs = 0;
    constexpr int kReloads = 200;
    for (int i = 0; i < kReloads; ++i) {
        e->loadSceneAsync("Flapwing", false);
        const uint64_t a0 = bench::allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        e->step(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocationCount() - a0;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        e->step(kStep);
    }
    std::sort(us.begin(), us.end());
    std::printf(
        "%-44s %8.1f us median, %.1f us p90, %.1f us max  (%llu allocations each)  goal < 1000 "
        "us\n",
        "scene reload after a death (cached assets)", us[us.size() / 2], us[us.size() * 9 / 10],
        us.back(), static_cast<unsigned long long>(allocs / kReloads));
    e.reset();
    peepster::resetProcessState();
}

// The cost of a frame of play at each difficulty (3 makes every pair glide, which moves the solid
// pipes by code every step): 60 s each, the bot playing without giving up.
void perDifficulty() {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        std::unique_ptr<engine::Engine> e;
        for (uint64_t seed = 1; seed < 200; ++seed) {
            e.reset();
            e = makeEngine();
            e->setRenderingEnabled(false);
            StaticDate::time = 100000;
            engine::random().seed(seed);
            e->loadSceneAsync("Flapwing", false);
            e->step(kStep);
            Bird_GameManager::Instance()->StartGame();
            if (StaticDate::DifficultyID == difficulty) break;
        }
        peepster::FlapwingBot bot;
        e->input().setSource(&bot);
        // 50 s first: Box2D's own block allocator takes a chunk for contacts whenever more touch
        // at once than ever before (at difficulty 3 about half a minute into play).
        for (int i = 0; i < 3000; ++i) e->step(kStep);
        std::vector<double> ms;
        ms.reserve(5);
        const uint64_t a0 = bench::allocationCount();
        for (int round = 0; round < 5; ++round) {
            const double t0 = cpuSeconds();
            for (int i = 0; i < 600; ++i) e->step(kStep);
            ms.push_back((cpuSeconds() - t0) * 1e3);
        }
        const uint64_t allocations = bench::allocationCount() - a0;
        std::sort(ms.begin(), ms.end());
        const bool alive =
            Bird_GameManager::Instance()->GameState() == Bird_GameState::GAMESTATE_PLAYING;
        std::printf(
            "play at difficulty %d                           %8.2f us/frame best of 5 x 10 s, %llu "
            "allocations in 3000 frames (goal 0)%s\n",
            difficulty, ms.front() * 1e3 / 600, static_cast<unsigned long long>(allocations),
            alive ? "" : " (the bot died)");
        e->input().setSource(nullptr);
        e.reset();
        peepster::resetProcessState();
    }
}

// One long game drawn at 1280 x 720 (difficulty as the seed draws it, the bot playing): a minute
// to warm (every picture, glyph and copy made), then a minute counted.
void drawnSteadyPlay() {
    auto e = makeEngine();
    StaticDate::time = 100000;
    e->loadSceneAsync("Flapwing", false);
    e->step(kStep);
    Bird_GameManager::Instance()->StartGame();
    peepster::FlapwingBot bot;
    e->input().setSource(&bot);
    const bench::SteadyFigures f = bench::measureDrawnSteadyPlay(*e, 60 * 60, 60 * 60);
    const bool alive =
        Bird_GameManager::Instance()->GameState() == Bird_GameState::GAMESTATE_PLAYING;
    bench::printSteadyAllocations(alive ? "play, 60 s, drawn 1280x720"
                                        : "play, 60 s, drawn 1280x720 (the bot died)",
                                  f);
    e->input().setSource(nullptr);
    e.reset();
    peepster::resetProcessState();
}

}  // namespace

// Arguments pick parts ("off", "software", "reload", "difficulty", "drawn"); none runs them all.
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) { return bench::wantedPart(argc, argv, part); };
    engine::Log::setStderr(false);
    if (wanted("off")) {
        // A first run warms the caches of the process (files, clips); it is not counted.
        trainingRun(nullptr);
        measureRuns("110 s training run, bot, rendering off", nullptr, 7, "  goal < 11 ms");
        // Times swing with the neighbours on a shared host; the instruction count does not.
        std::printf(
            "%-44s instructions per frame, which stay put on a busy host: valgrind --tool=callgrind "
            "--toggle-collect='engine::Engine::step(double)' over the runs above\n",
            "");
    }
    if (wanted("software")) {
        engine::BufferView view(1280, 720);
        measureRuns("110 s training run, bot, software 1280x720", &view, 1, "");
    }
    if (wanted("reload")) reloads();
    if (wanted("difficulty")) perDifficulty();
    if (wanted("drawn")) drawnSteadyPlay();
    return 0;
}
