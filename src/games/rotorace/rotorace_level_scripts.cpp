// The six level scripts of the helicopter game. They share one skeleton (a wave of enemies
// released one by one, the level's bonus coins, then the boss), so each level is a table: its
// limits, intervals, pools and the events that come at fixed counts of released enemies. One
// coroutine plays any table; levels 5 and 6 add their own boss phases.

#include <array>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/routine.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_h_game_controller.h"

namespace {

using Ctl = Helicopter_HGameController;
using ObjectList = Ctl::ObjectList;

// One step of an event. Steps run in order; the waits among them come before the wave's own.
enum class Op : uint8_t {
    End,           // closes an event's list
    Parachutist,   // the parachutist comes (in levels 5 and 6 only while fewer than 5 are rescued)
    BonusCoin,     // bonus coin `a`
    CoinsDownTo1,  // bonus coins from the last entry down to entry 1
    Obstacles,     // every obstacle of the level, last first
    Towers,        // every tower of the level, last first, each on its own path and counted
    WaitBurst,     // wait the level's burst interval
    Wait,          // wait `s` seconds
    Direct,        // entry 0 of pool `a` (1 to 3), counted even when it is already out
    Burst,         // `a` enemies of pool `b`, one per burst interval
    BossOf19,      // level 6: the second normal boss once the first is dead, else the first
};

struct Step {
    Op op = Op::End;
    int a = 0;
    int b = 0;
    float s = 0.f;
};

constexpr Step P{Op::Parachutist};
constexpr Step Coin(int i) {
    return {Op::BonusCoin, i};
}
constexpr Step DownTo1{Op::CoinsDownTo1};
constexpr Step Obstacles{Op::Obstacles};
constexpr Step Towers{Op::Towers};
constexpr Step WaitR{Op::WaitBurst};
constexpr Step Wait(float s) {
    return {Op::Wait, 0, 0, s};
}
constexpr Step Direct(int kind) {
    return {Op::Direct, kind};
}
constexpr Step Burst(int n, int kind) {
    return {Op::Burst, n, kind};
}
constexpr Step BossOf19{Op::BossOf19};

// The event of up to three counts of released enemies.
struct Event {
    std::array<int, 3> counts{};
    std::array<Step, 6> steps{};
};

enum class Finale : uint8_t {
    Boss,    // one boss, then the script ends
    Level5,  // the first boss until it dies, the wave again, then the second boss
    Level6,  // waves until both normal bosses died, both together, then the big boss
};

struct Level {
    int phaseLimit;
    int mainKind;
    float Ctl::*mainInterval;
    float Ctl::*burstInterval;
    ObjectList Ctl::*bonusCoins;
    ObjectList Ctl::*obstacles;
    ObjectList Ctl::*towers;  // null where the level has none
    float coinsWait;          // after all bonus coins, before the boss
    bool rescueCap;           // no parachutist once five are rescued
    Finale finale;
    engine::Ref<engine::GameObject> Ctl::*boss;  // the boss of Finale::Boss
    const Event* events;
    int eventCount;
};

constexpr Event kLevel1Events[] = {
    {{3}, {P}},
    {{8}, {P, DownTo1}},
    {{13}, {P, WaitR, Direct(1), Wait(1.f), Coin(0)}},
    {{15}, {P, Obstacles}},
    {{16}, {WaitR, Direct(1)}},
    {{19}, {P, Coin(0)}},
};
constexpr Event kLevel2Events[] = {
    {{4, 16}, {P, Coin(0)}},       {{5, 14, 18}, {Burst(3, 1)}}, {{9}, {P, Coin(0), Coin(1)}},
    {{11}, {P, Coin(2), Coin(3)}}, {{19}, {P, Obstacles}},
};
constexpr Event kLevel3Events[] = {
    {{4, 8}, {P, Coin(0)}},
    {{5, 14}, {Burst(3, 2)}},
    {{11}, {P, Coin(1), Coin(2)}},
    {{16}, {P, Coin(0), Towers}},
    {{18}, {P, Direct(3), WaitR, Direct(2)}},
    {{19}, {Obstacles, Wait(2.f)}},
    {{24}, {Direct(3)}},
};
constexpr Event kLevel4Events[] = {
    {{4}, {P, Coin(0), Coin(1)}},
    {{5, 14}, {Burst(2, 3)}},
    {{8}, {P, Coin(0)}},
    {{11}, {P, Coin(0), Towers}},
    {{16}, {P, Obstacles, Wait(2.f)}},
    {{18}, {P, Direct(2), WaitR, Direct(3)}},
    {{19}, {Direct(3)}},
    {{24}, {Obstacles, Wait(2.f)}},
};
constexpr Event kLevel5Events[] = {
    {{3, 7}, {P, Coin(0)}},
    {{5, 14}, {Burst(3, 3)}},
    {{11}, {P, Coin(0), Towers}},
    {{16}, {P, Obstacles, Wait(2.f)}},
    {{18}, {P, Direct(2), WaitR, Direct(3)}},
    {{19}, {Direct(3)}},
    {{24}, {Obstacles, Wait(2.f)}},
};
constexpr Event kLevel6Events[] = {
    {{4, 8}, {P, Coin(0)}},
    {{5, 14}, {Burst(4, 3)}},
    {{11}, {P, Coin(0), Towers}},
    {{16}, {P, Obstacles, Wait(2.f)}},
    {{18}, {P, Coin(0), WaitR, Direct(3), WaitR, Direct(3)}},
    {{19}, {BossOf19}},
    {{24}, {Obstacles, Wait(2.f)}},
};

template <size_t N>
constexpr int countOf(const Event (&)[N]) {
    return static_cast<int>(N);
}

const Level kLevels[6] = {
    {21, 2, &Ctl::enemyRespawnT2_level1, &Ctl::enemyRespawnT1_level1, &Ctl::bonusCoin_level1,
     &Ctl::obstacles_level1, nullptr, 4.5f, false, Finale::Boss, &Ctl::normalBoss, kLevel1Events,
     countOf(kLevel1Events)},
    {25, 2, &Ctl::enemyRespawnT2_level2, &Ctl::enemyRespawnT1_level2, &Ctl::bonusCoin_level2,
     &Ctl::obstacles_level2, nullptr, 6.5f, false, Finale::Boss, &Ctl::normalBoss, kLevel2Events,
     countOf(kLevel2Events)},
    {26, 1, &Ctl::enemyRespawnT1_level3, &Ctl::enemyRespawnT2_level3, &Ctl::bonusCoin_level3,
     &Ctl::obstacles_level3, &Ctl::belvedere_level3, 6.5f, false, Finale::Boss, &Ctl::normalBoss2,
     kLevel3Events, countOf(kLevel3Events)},
    {35, 1, &Ctl::enemyRespawnT1_level4, &Ctl::enemyRespawnT3_level4, &Ctl::bonusCoin_level4,
     &Ctl::obstacles_level4, &Ctl::belvedere_level4, 6.5f, false, Finale::Boss, &Ctl::normalBoss2,
     kLevel4Events, countOf(kLevel4Events)},
    {26, 1, &Ctl::enemyRespawnT1_level5, &Ctl::enemyRespawnT3_level5, &Ctl::bonusCoin_level5,
     &Ctl::obstacles_level5, &Ctl::belvedere_level5, 6.5f, true, Finale::Level5, nullptr,
     kLevel5Events, countOf(kLevel5Events)},
    {26, 1, &Ctl::enemyRespawnT1_level6, &Ctl::enemyRespawnT3_level6, &Ctl::bonusCoin_level6,
     &Ctl::obstacles_level6, &Ctl::belvedere_level6, 6.5f, true, Finale::Level6, nullptr,
     kLevel6Events, countOf(kLevel6Events)},
};

ObjectList& poolOf(Ctl& c, int kind) {
    return kind == 1 ? c.enemyListT1 : kind == 2 ? c.enemyListT2 : c.enemyListT3;
}

void activate(engine::GameObject* o) {
    if (o) o->setActive(true);
}

void activateAt(const ObjectList& list, int i) {
    if (i >= 0 && static_cast<size_t>(i) < list.size())
        activate(list[static_cast<size_t>(i)].get());
}

// Activates every entry from the last down to entry `first`.
void activateDownTo(const ObjectList& list, size_t first) {
    for (size_t i = list.size(); i > first; --i) activate(list[i - 1].get());
}

// The release step: the newest free enemy of pool `kind` goes out and is counted into `counter`
// and enemyAmount. With every copy out the pool grows by one inactive copy instead, and nothing
// is released or counted in this step.
void releaseStep(Ctl& c, int kind, int& counter) {
    ObjectList& pool = poolOf(c, kind);
    for (size_t i = pool.size(); i-- > 0;) {
        engine::GameObject* o = pool[i].get();
        if (o && !o->activeInHierarchy()) {
            o->setActive(true);
            ++counter;
            ++c.enemyAmount;
            return;
        }
    }
    if (kind == 1)
        c.CreateNewEnemy(c.enemyTemplateT1.get(), c.enemyHolderT1.get(), pool);
    else if (kind == 2)
        c.CreateNewEnemy(c.enemyTemplateT2.get(), c.enemyHolderT2.get(), pool);
    else
        c.CreateNewEnemy(c.enemyTemplateT3.get(), c.enemyHolderT3.get(), pool);
}

// Entry 0 of the pool (the copy made at set-up) goes out, or stays out, and is counted.
void directRelease(Ctl& c, int kind) {
    ObjectList& pool = poolOf(c, kind);
    if (pool.empty() || !pool.front().get()) return;
    pool.front()->setActive(true);
    ++c.enemyAmount;
}

void releaseTowers(Ctl& c, const ObjectList& towers) {
    for (size_t i = towers.size(); i-- > 0;) {
        engine::GameObject* t = towers[i].get();
        if (!t) continue;
        t->setActive(true);
        if (auto* soldier = t->getComponent<Helicopter_EnemySoldier>())
            soldier->SetStartPosAndEndPos();
        ++c.enemyAmount;
    }
}

void releaseBoss(Ctl& c, engine::GameObject* boss) {
    activate(boss);
    ++c.enemyAmount;
}

const Event* eventAt(const Level& level, int count) {
    for (int e = 0; e < level.eventCount; ++e)
        for (int n : level.events[e].counts)
            if (n == count && n != 0) return &level.events[e];
    return nullptr;
}

engine::Routine playLevel(Ctl& c, const Level& level) {
    int phaseLimit = level.phaseLimit;
    int enemyCount = 0;
    int phase = 1;
    co_await engine::waitSeconds(3.0);

    for (;;) {
        if (phase == 1) {
            releaseStep(c, level.mainKind, enemyCount);
            if (const Event* event = eventAt(level, enemyCount)) {
                for (const Step& s : event->steps) {
                    if (s.op == Op::End) break;
                    switch (s.op) {
                        case Op::Parachutist:
                            if (!level.rescueCap || c.parachutistAmount < 5)
                                activate(c.parachutist.get());
                            break;
                        case Op::BonusCoin:
                            activateAt(c.*level.bonusCoins, s.a);
                            break;
                        case Op::CoinsDownTo1:
                            activateDownTo(c.*level.bonusCoins, 1);
                            break;
                        case Op::Obstacles:
                            activateDownTo(c.*level.obstacles, 0);
                            break;
                        case Op::Towers:
                            if (level.towers) releaseTowers(c, c.*level.towers);
                            break;
                        case Op::WaitBurst:
                            co_await engine::waitSeconds(c.*level.burstInterval);
                            break;
                        case Op::Wait:
                            co_await engine::waitSeconds(s.s);
                            break;
                        case Op::Direct:
                            directRelease(c, s.a);
                            break;
                        case Op::Burst: {
                            // A step that only grew the pool does not count: a burst always
                            // releases its full number.
                            co_await engine::waitSeconds(c.*level.burstInterval);
                            int count = 0;
                            do {
                                releaseStep(c, s.b, count);
                                co_await engine::waitSeconds(c.*level.burstInterval);
                            } while (count < s.a);
                            break;
                        }
                        case Op::BossOf19:
                            releaseBoss(c, c.BossDead_1 ? c.normalBoss2.get() : c.normalBoss.get());
                            co_await engine::waitSeconds(3.0);
                            break;
                        case Op::End:
                            break;
                    }
                }
            }
            if (enemyCount == phaseLimit) phase = 2;
            co_await engine::waitSeconds(c.*level.mainInterval);
        } else if (phase == 2) {
            activateDownTo(c.*level.bonusCoins, 0);
            if (level.finale == Finale::Level6) {
                if (c.BossDead_1 && c.BossDead_2) {
                    c.BossDead_1 = false;
                    c.BossDead_2 = false;
                    co_await engine::waitSeconds(level.coinsWait);
                    phase = 3;
                    releaseBoss(c, c.normalBoss.get());
                    releaseBoss(c, c.normalBoss2.get());
                } else {
                    // Not both normal bosses down yet: the wave, with its boss at 19, again.
                    enemyCount = 0;
                    phase = 1;
                }
                continue;
            }
            phase = 3;
            co_await engine::waitSeconds(level.coinsWait);
        } else if (phase == 3) {
            switch (level.finale) {
                case Finale::Boss:
                    releaseBoss(c, (c.*level.boss).get());
                    co_return;
                case Finale::Level5:
                    if (c.BossDead_1) {
                        releaseBoss(c, c.normalBoss2.get());
                        co_return;
                    }
                    // While the first boss lives it is sent again (no visible change) every 2 s.
                    releaseBoss(c, c.normalBoss.get());
                    co_await engine::waitSeconds(2.0);
                    if (c.BossDead_1) {
                        phaseLimit = level.phaseLimit;
                        enemyCount = 0;
                        phase = 1;
                    }
                    break;
                case Finale::Level6:
                    co_await engine::waitSeconds(2.0);
                    if (c.BossDead_1 && c.BossDead_2) {
                        releaseBoss(c, c.bigBoss.get());
                        phase = 4;
                    }
                    break;
            }
        } else {
            // Behind the big boss the kind-1 stream never ends; only the script's stop ends it.
            releaseStep(c, 1, enemyCount);
            co_await engine::waitSeconds(c.enemyRespawnT1_level6);
        }
    }
}

}  // namespace

engine::Routine Helicopter_HGameController::SetUpLevel_1() {
    return playLevel(*this, kLevels[0]);
}
engine::Routine Helicopter_HGameController::SetUpLevel_2() {
    return playLevel(*this, kLevels[1]);
}
engine::Routine Helicopter_HGameController::SetUpLevel_3() {
    return playLevel(*this, kLevels[2]);
}
engine::Routine Helicopter_HGameController::SetUpLevel_4() {
    return playLevel(*this, kLevels[3]);
}
engine::Routine Helicopter_HGameController::SetUpLevel_5() {
    return playLevel(*this, kLevels[4]);
}
engine::Routine Helicopter_HGameController::SetUpLevel_6() {
    return playLevel(*this, kLevels[5]);
}
