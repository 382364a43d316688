// RotorAce, measured: a whole 110-second training run played by the bot (headless at 60 fps,
// rendering off), the heaviest frame of level 6 drawn at 1280 x 720 (both normal bosses, the big
// boss and the kind-1 stream behind it, with every gun firing), and the heap allocations per frame
// of play once the pools are warm. Prints its figures; the goals are in the lines it prints.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_game.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/rotorace_bench.h"
#include "support/training_run.h"

namespace {

using bench::cpuSeconds;
using bench::kStep;

std::unique_ptr<engine::Engine> makeEngine(int width = 1280, int height = 720) {
    bench::resetRotorAceState();
    engine::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    auto e = bench::makeBenchEngine(config);
    peepster::registerBotOf(peepster::kRotorAceGame);
    return e;
}

// The stored upgrades at their top: the helicopter, its gun and both drones as strong as the
// hangar makes them.
void topUpgrades(engine::Engine& e) {
    engine::SettingsStore& s = e.settings();
    s.setInt(Helicopter_Const::ARMOR_LEVEL, 5);
    s.setInt(Helicopter_Const::PLAYER_GUN_LEVEL, 5);
    s.setInt(Helicopter_Const::DRONES_LEVEL, 10);
}

Helicopter_HGameController* controller() {
    return Helicopter_HGameController::Current();
}

using bench::RunFigures;

RunFigures trainingRun() {
    auto e = makeEngine();
    RunFigures f = bench::playTrainingRun(*e, "RotorAce");
    if (auto* bot = dynamic_cast<peepster::RotorAceBot*>(peepster::botForScene("RotorAce")))
        f.games = bot->games();
    e.reset();
    bench::resetRotorAceState();
    return f;
}

void measureRuns(int repeats) {
    std::vector<RunFigures> runs;
    for (int i = 0; i < repeats; ++i) runs.push_back(trainingRun());
    bench::printRuns("110 s training run, bot, rendering off", runs.data(), repeats,
                     "  goal < 110 ms");
}

// A level-6 game with the bot at the controls and the helicopter made to last: "RotorAce" up,
// the start pressed by the bot, the level set to 6 before its first touch.
void startLevelSix(engine::Engine& e, peepster::RotorAceBot& bot) {
    StaticDate::time = 100000;
    topUpgrades(e);
    e.settings().setInt(Helicopter_Const::ARMOR_LEVEL, 1000);
    e.input().setSource(&bot);
    e.loadSceneAsync("RotorAce", false);
    for (int i = 0; i < 600 && !(controller() && controller()->mapLevel != 0); ++i) {
        e.step(kStep);
        if (controller() && controller()->mapLevel != 0) controller()->mapLevel = 6;
    }
    if (controller()) controller()->mapLevel = 6;
}

// Level 6 at its busiest: both normal bosses and the big boss in view, kind-1 enemies streaming
// in, their bullets and rockets, the helicopter and both drones firing; drawn into a 1280 x 720
// buffer. The big boss is sent in the script's order (both normal bosses seen dead), then the
// normal bosses are sent again beside it.
void heaviestFrame() {
    auto e = makeEngine(1280, 720);
    engine::BufferView view(1280, 720);
    e->render().attachTarget(&view);
    peepster::RotorAceBot bot;
    startLevelSix(*e, bot);
    Helicopter_HGameController* c = controller();
    if (!c) return;
    // Through the wave to its stream: the bosses of the waves fall at once.
    for (int i = 0; i < 60 * 240 && !(c->bigBoss.get() && c->bigBoss->activeSelf()); ++i) {
        e->step(kStep);
        for (engine::GameObject* boss : {c->normalBoss.get(), c->normalBoss2.get()})
            if (boss && boss->activeSelf() && !c->bigBoss->activeSelf()) {
                boss->setActive(false);
                (c->BossDead_1 ? c->BossDead_2 : c->BossDead_1) = true;
            }
    }
    if (!c->bigBoss.get() || !c->bigBoss->activeSelf()) {
        std::printf("level 6: the big boss never came\n");
        return;
    }
    for (engine::GameObject* boss : {c->normalBoss.get(), c->normalBoss2.get()})
        if (boss) boss->setActive(true);
    e->setRenderingEnabled(true);
    for (int i = 0; i < 60 * 5; ++i) e->step(kStep);  // everything in view, every picture drawn

    std::vector<double> us;
    constexpr int kFrames = 60 * 10;
    const uint64_t a0 = bench::allocationCount();
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        e->step(kStep);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const uint64_t allocations = bench::allocationCount() - a0;
    std::sort(us.begin(), us.end());
    const engine::RenderSystem::Stats stats = e->render().lastFrameStats();
    std::printf(
        "%-44s %8.3f ms median, %.3f ms p99, %.3f ms max  (%d sprites, %d enemies out, %.2f "
        "allocations/frame)  goal < 4 ms\n",
        "level 6 at its busiest, 1280x720", us[us.size() / 2] / 1e3, us[us.size() * 99 / 100] / 1e3,
        us.back() / 1e3, stats.sprites, c->enemyAmount, static_cast<double>(allocations) / kFrames);
    e->input().setSource(nullptr);
    e->render().attachTarget(nullptr);
    e.reset();
    bench::resetRotorAceState();
}

// Keeps the big boss up once it has come, so that a level-6 game goes on for as long as it is
// measured (the bot would win it otherwise, and the reload that follows allocates).
void keepBigBossUp() {
    const Helicopter_HGameController* c = controller();
    engine::GameObject* big = c ? c->bigBoss.get() : nullptr;
    if (!big || !big->activeSelf()) return;
    if (auto* enemy = big->getComponent<Helicopter_Enemy>()) enemy->HP = 1000000;
}

// Objects in every pool of the game: the controller's holders and the guns' bullet holders.
// A frame in which this grew made pool objects, which is the one allocation steady play may do.
size_t pooledObjects() {
    const Helicopter_HGameController* c = controller();
    if (!c) return 0;
    size_t n = 0;
    auto add = [&n](const engine::Transform* holder) {
        if (holder) n += holder->gameObject().childCount();
    };
    for (const auto* h :
         {&c->enemyHolderT1, &c->enemyHolderT2, &c->enemyHolderT3, &c->bulletsHolder,
          &c->rocketsHolder, &c->explosionHolder, &c->coinHolder, &c->effectCoinHolder})
        add(h->get());
    if (const Helicopter_PlayerController* p = Helicopter_PlayerController::Instance()) {
        add(p->bulletsHolder.get());
        for (const auto* d : {&p->drones1, &p->drones2})
            if (const Helicopter_Drones* drone = d->get()) add(drone->bulletsHolder.get());
    }
    return n;
}

// One long level-6 game: after two minutes (and the big boss's first seconds) every pool and
// scratch list has grown to what the game needs (the big boss's volleys and the stream behind it
// keep the most bullets in flight);
// then 60 s are counted, twice over: every frame, and only the frames in which no pool grew
// ("warm": what is left there is the engine's own and should be 0). With `rendered` the frames
// are drawn into a 1280 x 720 buffer as well.
void steadyPlay(bool rendered) {
    auto e = makeEngine();
    engine::BufferView view(1280, 720);
    if (rendered) {
        e->render().attachTarget(&view);
        e->setRenderingEnabled(true);
    }
    peepster::RotorAceBot bot;
    startLevelSix(*e, bot);
    // Two minutes, and on until the big boss has been in play for 5 s: every picture of the
    // level has then been drawn at the sizes it is drawn at.
    int bigBossFrames = 0;
    for (int i = 0; i < 60 * 240 && (i < 60 * 120 || bigBossFrames < 60 * 5); ++i) {
        e->step(kStep);
        keepBigBossUp();
        const Helicopter_HGameController* c = controller();
        if (c && c->bigBoss.get() && c->bigBoss->activeSelf()) ++bigBossFrames;
    }

    constexpr int kFrames = 60 * 60;
    double seconds = 0.;
    uint64_t allocations = 0, warmAllocations = 0;
    int framesWithAllocations = 0, warmFrames = 0, warmFramesWithAllocations = 0;
    const int games = bot.games();
    for (int i = 0; i < kFrames; ++i) {
        const size_t pooled = pooledObjects();
        const uint64_t before = bench::allocationCount();
        const double t0 = cpuSeconds();
        e->step(kStep);
        seconds += cpuSeconds() - t0;
        const uint64_t made = bench::allocationCount() - before;
        allocations += made;
        if (made) ++framesWithAllocations;
        if (pooledObjects() == pooled) {
            ++warmFrames;
            warmAllocations += made;
            if (made) ++warmFramesWithAllocations;
        }
        keepBigBossUp();
    }
    const char* what =
        rendered ? "level 6, 60 s, drawn at 1280x720" : "level 6, 60 s, rendering off";
    std::printf("%-44s %9.3f allocations/frame (%llu in %d frames, %d frames with any)\n", what,
                static_cast<double>(allocations) / kFrames,
                static_cast<unsigned long long>(allocations), kFrames, framesWithAllocations);
    std::printf(
        "%-44s %9.3f allocations/frame (%llu in %d frames no pool grew in, %d with any)  "
        "goal 0\n",
        "  warm: frames no pool grew in",
        warmFrames ? static_cast<double>(warmAllocations) / warmFrames : 0.,
        static_cast<unsigned long long>(warmAllocations), warmFrames, warmFramesWithAllocations);
    std::printf("%-44s %9.2f us/frame  (%d enemies out, %zu pooled objects%s)\n", what,
                seconds * 1e6 / kFrames, controller() ? controller()->enemyAmount : -1,
                pooledObjects(), bot.games() == games ? "" : ", the game ended meanwhile");
    e->input().setSource(nullptr);
    e->render().attachTarget(nullptr);
    e.reset();
    bench::resetRotorAceState();
}

}  // namespace

// Arguments pick parts ("off", "heavy", "steady", "drawn"); none runs them all.
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) { return bench::wantedPart(argc, argv, part); };
    engine::Log::setStderr(false);
    if (wanted("off")) {
        trainingRun();  // warms the process's caches (files, clips); not counted
        measureRuns(7);
    }
    if (wanted("heavy")) heaviestFrame();
    if (wanted("steady")) steadyPlay(false);
    if (wanted("drawn")) steadyPlay(true);
    return 0;
}
