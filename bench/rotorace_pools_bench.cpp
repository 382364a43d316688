// RotorAce's pools, measured: how many copies each pool needs at a level's peak (the scene's
// stock table comes from these figures), the heap allocations per frame of each level's play
// from its first frame with the pools stocked (rendering off), and what a reload costs.
//
//   rotorace_pools_bench peaks   the pools grown from empty, level by level
//   rotorace_pools_bench steady  each level played from the first frames, allocations per frame
//   (no argument runs both)

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "frame/static_date.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/rotorace_bench.h"
#include "support/training_run.h"

namespace {

using bench::cpuSeconds;
using bench::kStep;
using Ctl = Helicopter_HGameController;

Ctl* controller() {
    return Ctl::Instance().get();
}

struct Upgrades {
    const char* name;
    int armor, gun, drones;
};
constexpr Upgrades kTop{"top upgrades", 5, 5, 10};
constexpr Upgrades kStarting{"starting upgrades", 1, 1, 1};

std::unique_ptr<engine::Engine> makeEngine(uint64_t seed, const Upgrades& u) {
    bench::resetRotorAceState();
    auto e = bench::makeBenchEngine();
    engine::random().seed(seed);
    engine::SettingsStore& s = e->settings();
    s.setInt(Helicopter_Const::ARMOR_LEVEL, u.armor);
    s.setInt(Helicopter_Const::PLAYER_GUN_LEVEL, u.gun);
    s.setInt(Helicopter_Const::DRONES_LEVEL, u.drones);
    StaticDate::time = 100000;
    return e;
}

void endEngine(std::unique_ptr<engine::Engine>& e) {
    e->input().setSource(nullptr);
    e.reset();
    bench::resetRotorAceState();
}

// Copies in each pool, in the order of the stock table's fields.
struct Pools {
    std::array<size_t, 8> n{};
    void atLeast(const Pools& o) {
        for (size_t i = 0; i < n.size(); ++i) n[i] = std::max(n[i], o.n[i]);
    }
};

size_t childrenOf(const engine::Ref<engine::Transform>& holder) {
    const engine::Transform* t = holder.get();
    return t ? t->gameObject().childCount() : 0;
}

Pools poolsNow() {
    Pools p;
    if (const Ctl* c = controller())
        p.n = {c->enemyListT1.size(),        c->enemyListT2.size(),       c->enemyListT3.size(),
               c->explosionList.size(),      c->coinList.size(),          c->effectCoinList.size(),
               childrenOf(c->bulletsHolder), childrenOf(c->rocketsHolder)};
    return p;
}

void printPools(const char* what, const Pools& p, const char* tail) {
    std::printf(
        "%-34s T1 %3zu  T2 %3zu  T3 %3zu  explosions %3zu  coins %3zu  coin effects %3zu  "
        "bullets %3zu  rockets %3zu%s\n",
        what, p.n[0], p.n[1], p.n[2], p.n[3], p.n[4], p.n[5], p.n[6], p.n[7], tail);
}

// One game of `level` with the bot and the pools empty at its start: the scene up, its stock
// table cleared before the game starts, the drawn level replaced by `level` before the first
// touch. With `endless` the big boss cannot fall and the helicopter cannot either, and the game
// is played for `seconds` (level 6's stream behind the big boss goes on as long as it lives).
Pools peakOf(int level, uint64_t seed, const Upgrades& u, double seconds, bool endless) {
    auto e = makeEngine(seed, u);
    if (endless) e->settings().setInt(Helicopter_Const::ARMOR_LEVEL, 1000);
    peepster::RotorAceBot bot;
    e->input().setSource(&bot);
    e->loadSceneAsync("RotorAce", false);
    e->step(kStep);
    if (Ctl* c = controller()) c->poolStock = {};
    for (int i = 0; i < 600 && controller() && controller()->mapLevel == 0; ++i) e->step(kStep);
    Ctl* c = controller();
    if (!c) return {};
    c->mapLevel = level;
    Pools peak;
    for (int i = 0; i < static_cast<int>(seconds * 60) && !c->GameOver; ++i) {
        e->step(kStep);
        if (endless && c->bigBoss.get() && c->bigBoss->activeSelf())
            if (auto* boss = c->bigBoss->getComponent<Helicopter_Enemy>()) boss->HP = 1000000;
        peak.atLeast(poolsNow());
    }
    endEngine(e);
    return peak;
}

void peaks() {
    std::printf(
        "Pool sizes at each level's peak, grown from empty (the most over seeds 1 to 3, "
        "top and starting upgrades):\n");
    for (int level = 1; level <= 6; ++level) {
        Pools peak;
        for (const Upgrades* u : {&kTop, &kStarting})
            for (uint64_t seed = 1; seed <= 3; ++seed)
                peak.atLeast(peakOf(level, seed, *u, 240.0, false));
        char what[40];
        std::snprintf(what, sizeof what, "level %d", level);
        printPools(what, peak, "");
    }
    Pools stream;
    for (uint64_t seed = 1; seed <= 3; ++seed) stream.atLeast(peakOf(6, seed, kTop, 240.0, true));
    printPools("level 6, big boss kept up, 240 s", stream, "");
}

// The seed whose first game draws `level` (the scene's own draw, nothing forced), or 0.
uint64_t seedForLevel(int level) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        auto e = makeEngine(seed, kTop);
        peepster::RotorAceBot bot;
        e->input().setSource(&bot);
        e->loadSceneAsync("RotorAce", false);
        int drawn = 0;
        for (int i = 0; i < 600 && drawn == 0; ++i) {
            e->step(kStep);
            if (const Ctl* c = controller()) drawn = c->mapLevel;
        }
        endEngine(e);
        if (drawn == level) return seed;
    }
    return 0;
}

// Each level as it comes in a training run: the scene loaded, the bot presses start, the level
// drawn by the game itself (the seed picks which), the stock made at the game's start. Counted
// from the first frame of play (the first touch) to the end of the game, or 90 s; and the
// reload, from the load request to that first frame.
void steady() {
    std::printf(
        "Each level from its first frame of play, pools stocked, top upgrades, bot, "
        "rendering off (goal 0 allocations per frame):\n");
    for (int level = 1; level <= 6; ++level) {
        const uint64_t seed = seedForLevel(level);
        if (seed == 0) {
            std::printf("level %d: no seed draws it\n", level);
            continue;
        }
        auto e = makeEngine(seed, kTop);
        peepster::RotorAceBot bot;
        e->input().setSource(&bot);
        const uint64_t load0 = bench::allocationCount();
        const double loadT0 = cpuSeconds();
        e->loadSceneAsync("RotorAce", false);
        int loadFrames = 0;
        double stockMs = 0;
        uint64_t stockAllocations = 0;
        for (; loadFrames < 600 && !(controller() && controller()->StartFire); ++loadFrames) {
            const bool before = controller() && controller()->mapLevel != 0;
            const uint64_t a = bench::allocationCount();
            const double t = cpuSeconds();
            e->step(kStep);
            if (!before && controller() && controller()->mapLevel != 0) {
                stockMs = (cpuSeconds() - t) * 1e3;
                stockAllocations = bench::allocationCount() - a;
            }
        }
        const double loadMs = (cpuSeconds() - loadT0) * 1e3;
        const uint64_t loadAllocations = bench::allocationCount() - load0;
        const Pools stocked = poolsNow();
        const size_t gun = bench::rotoraceGunBullets();

        Ctl* c = controller();
        int frames = 0, framesWithAny = 0;
        uint64_t allocations = 0;
        double ms = 0;
        // The frame in which the game ends banks the coins and asks for the reload: it belongs
        // to the reload, not to play.
        for (; frames < 60 * 90 && c && !c->GameOver; ++frames) {
            const uint64_t a = bench::allocationCount();
            const double t = cpuSeconds();
            e->step(kStep);
            if (c->GameOver) break;
            ms += (cpuSeconds() - t) * 1e3;
            const uint64_t made = bench::allocationCount() - a;
            allocations += made;
            if (made) ++framesWithAny;
        }
        const Pools after = poolsNow();
        bool grew = false;
        for (size_t i = 0; i < after.n.size(); ++i) grew = grew || after.n[i] != stocked.n[i];
        grew = grew || bench::rotoraceGunBullets() != gun;
        std::printf(
            "level %d (seed %3llu) %5d frames %s  %7.3f allocations/frame (%llu, %d frames "
            "with any)  %.2f us/frame%s\n",
            level, static_cast<unsigned long long>(seed), frames,
            c && c->GameOver ? (c->Win ? "won " : "lost") : "on  ",
            frames ? static_cast<double>(allocations) / frames : 0.,
            static_cast<unsigned long long>(allocations), framesWithAny,
            frames ? ms * 1e3 / frames : 0., grew ? ", a pool grew past its stock" : "");
        std::printf(
            "  reload to the first touch: %llu allocations, %.2f ms CPU in %d frames; the "
            "game's start (stock made): %llu allocations, %.2f ms\n",
            static_cast<unsigned long long>(loadAllocations), loadMs, loadFrames,
            static_cast<unsigned long long>(stockAllocations), stockMs);
        char what[48];
        std::snprintf(what, sizeof what, "  stocked (gun and drones %zu)", gun);
        printPools(what, stocked, "");
        if (grew) {
            std::snprintf(what, sizeof what, "  at the end (gun and drones %zu)",
                          bench::rotoraceGunBullets());
            printPools(what, after, "");
        }
        endEngine(e);
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setStderr(false);
    if (bench::wantedPart(argc, argv, "peaks")) peaks();
    if (bench::wantedPart(argc, argv, "steady")) steady();
    return 0;
}
