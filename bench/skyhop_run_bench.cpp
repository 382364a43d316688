// Skyhop, measured: a whole 110-second training run played by the bot (headless at 60 fps,
// rendering off), the heap allocations per frame of play once the pools are warm, and the scene
// reload after a death. Prints its figures; the goals are in the lines it prints.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "frame/static_date.h"
#include "games/skyhop/bot/skyhop_bot.h"
#include "games/skyhop/skyhop_game.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_sound_manager.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/training_run.h"
#include "tests/support/scene_slots.h"

namespace {

using bench::cpuSeconds;
using bench::kStep;

void resetState() {
    peepster::resetProcessState();
    test_support::clearSceneSlots<Skyhop_GameManager, Skyhop_ManagerVars, Skyhop_SoundManager,
                                  Skyhop_ObjectPool>();
}

std::unique_ptr<engine::Engine> makeEngine() {
    resetState();
    auto e = bench::makeBenchEngine();
    peepster::registerBotOf(peepster::kSkyhopGame);
    return e;
}

using bench::RunFigures;

// "Main" up, the configuration delivered, the registered bot playing (a game ends on purpose
// every 15 points, so the run holds its deaths and reloads) until the run is over and "Main" is
// back.
RunFigures trainingRun() {
    auto e = makeEngine();
    RunFigures f = bench::playTrainingRun(*e, "Skyhop");
    f.hops = 0;
    if (auto* bot = dynamic_cast<peepster::SkyhopBot*>(peepster::botForScene("Skyhop"))) {
        f.games = bot->games();
        f.hops = bot->hops();
    }
    e.reset();
    resetState();
    return f;
}

void measureRuns(int repeats) {
    std::vector<RunFigures> runs;
    for (int i = 0; i < repeats; ++i) runs.push_back(trainingRun());
    bench::printRuns("110 s training run, bot, rendering off", runs.data(), repeats,
                     "  goal < 11 ms");
    // Times swing with the neighbours on a shared host; the instruction count does not.
    std::printf(
        "%-44s instructions per frame, which stay put on a busy host: valgrind --tool=callgrind "
        "--toggle-collect='engine::Engine::step(double)' over the runs above\n",
        "");
}

// One long game (the bot never ends it on purpose): after 60 s every pool and scratch list has
// grown to what the game needs; then 60 s are counted.
void steadyPlay() {
    auto e = makeEngine();
    StaticDate::time = 100000;
    peepster::SkyhopBot bot(0);
    e->input().setSource(&bot);
    e->loadSceneAsync("Skyhop", false);
    for (int i = 0; i < 60 * 60; ++i) e->step(kStep);

    const bench::SteadyFigures f = bench::measureSteadyPlay(*e, 60 * 60);
    const Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get();
    bench::printSteadyAllocations("play with warm pools, 60 s", f);
    std::printf("%-44s %9.2f us/frame  (score %d, %s)\n", "play with warm pools, 60 s",
                f.cpuMs * 1e3 / f.frames, gm ? gm->GameScore : -1,
                gm && !gm->IsGameOver ? "alive" : "the bot died");
    e->input().setSource(nullptr);
    e.reset();
    resetState();
}

// The same long game drawn at 1280 x 720: a minute to warm (every picture, glyph and copy made),
// then a minute counted.
void drawnSteadyPlay() {
    auto e = makeEngine();
    StaticDate::time = 100000;
    peepster::SkyhopBot bot(0);
    e->input().setSource(&bot);
    e->loadSceneAsync("Skyhop", false);
    const bench::SteadyFigures f = bench::measureDrawnSteadyPlay(*e, 60 * 60, 60 * 60);
    bench::printSteadyAllocations("play with warm pools, 60 s, drawn 1280x720", f);
    e->input().setSource(nullptr);
    e.reset();
    resetState();
}

// The reload a death asks for: the frame that replaces "Skyhop" with a fresh one, and the next
// (the pool's stock and the first five platforms).
void reloads() {
    auto e = makeEngine();
    e->loadSceneAsync("Skyhop", false);
    e->step(kStep);
    for (int i = 0; i < 5; ++i) {  // warm-up: every sprite and clip cached
        e->loadSceneAsync("Skyhop", false);
        e->step(kStep);
        e->step(kStep);
    }
    std::vector<double> us;
    uint64_t allocs = 0;
    constexpr int kReloads = 200;
    for (int i = 0; i < kReloads; ++i) {
        e->loadSceneAsync("Skyhop", false);
        const uint64_t a0 = bench::allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        e->step(kStep);
        e->step(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += bench::allocationCount() - a0;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("%-44s %8.1f us median, %.1f us p90, %.1f us max  (%llu allocations each)\n",
                "scene reload after a death (cached assets)", us[us.size() / 2],
                us[us.size() * 9 / 10], us.back(),
                static_cast<unsigned long long>(allocs / kReloads));
    e.reset();
    resetState();
}

}  // namespace

// Arguments pick parts ("off", "steady", "drawn", "reload"); none runs them all.
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) { return bench::wantedPart(argc, argv, part); };
    engine::Log::setStderr(false);
    if (wanted("off")) {
        trainingRun();  // warms the process's caches (files, clips); not counted
        measureRuns(7);
    }
    if (wanted("steady")) steadyPlay();
    if (wanted("drawn")) drawnSteadyPlay();
    if (wanted("reload")) reloads();
    return 0;
}
