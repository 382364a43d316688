// The level scripts on a bare controller: enemy templates, bosses, the parachutist and the level
// objects are plain objects that stay where the script puts them, so what a script releases and
// when is all there is to see. Each run records a timeline (seconds since the level started) of
// the releases; the parachutist and the bonus coins are taken back as soon as they show, as a
// player collecting them would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "support/game_fixture.h"
#include "support/scene_slots.h"

namespace {

using Ctl = Helicopter_HGameController;
using test_support::kStep;

constexpr double kTolerance = 0.5 * kStep;

struct Timeline {
    std::vector<double> enemies;      // each time enemyAmount grew by one
    std::vector<double> parachutist;  // each time the parachutist showed
    std::vector<double> coin0;        // each time bonus coin 0 showed
    std::vector<double> otherCoins;   // each time another bonus coin showed
    std::vector<double> obstacles;
    std::vector<double> normalBoss, normalBoss2, bigBoss;
};

class LevelScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.assetRoot = PEEPSTER_TEST_ASSET_DIR;
        config.seed = 7;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setRenderingEnabled(false);
        engine::random().seed(7);
        engine_->sceneRegistry().add("Levels", [](engine::Scene& s) { build(s); });
        engine_->loadSceneAsync("Levels", false);
        engine_->step(kStep);
        engine_->step(kStep);  // the controller's first frame fills the pools
        ASSERT_NE(ctl(), nullptr);
        ASSERT_EQ(ctl()->enemyListT1.size(), 1u);
    }
    void TearDown() override {
        engine_.reset();
        test_support::clearSceneSlots<Ctl>();
        engine::Log::setStderr(true);
    }

    static engine::GameObject& plain(engine::Scene& s, const std::string& name) {
        engine::GameObject& o = s.createObject(name);
        o.setActive(false);
        return o;
    }
    static Ctl::ObjectList plainList(engine::Scene& s, const std::string& name, int n) {
        Ctl::ObjectList out;
        for (int i = 0; i < n; ++i) out.emplace_back(&plain(s, name + std::to_string(i)));
        return out;
    }
    static void build(engine::Scene& s) {
        Ctl& c = s.createObject("GameController").addComponent<Ctl>();
        engine::Ref<engine::GameObject>* templates[] = {&c.enemyTemplateT1, &c.enemyTemplateT2,
                                                        &c.enemyTemplateT3};
        engine::Ref<engine::Transform>* holders[] = {&c.enemyHolderT1, &c.enemyHolderT2,
                                                     &c.enemyHolderT3};
        for (int k = 0; k < 3; ++k) {
            engine::GameObject& t = s.createTemplate("Enemy" + std::to_string(k + 1));
            t.setActive(false);
            *templates[k] = &t;
            *holders[k] = &s.createObject("Holder" + std::to_string(k + 1)).transform();
        }
        engine::GameObject& coin = s.createTemplate("Coin");
        c.coinTemplate = &coin;
        c.coinHolder = &s.createObject("Coins").transform();
        c.normalBoss = &plain(s, "BossParent");
        c.normalBoss2 = &plain(s, "BossParent2");
        c.bigBoss = &plain(s, "Big Boss");
        c.parachutist = &plain(s, "Parachutist");
        c.bonusCoin_level1 = plainList(s, "Coin1_", 3);
        c.bonusCoin_level2 = plainList(s, "Coin2_", 4);
        c.bonusCoin_level3 = plainList(s, "Coin3_", 3);
        c.bonusCoin_level4 = plainList(s, "Coin4_", 2);
        c.bonusCoin_level5 = plainList(s, "Coin5_", 1);
        c.bonusCoin_level6 = plainList(s, "Coin6_", 1);
        for (Ctl::ObjectList* o : {&c.obstacles_level1, &c.obstacles_level2, &c.obstacles_level3,
                                   &c.obstacles_level4, &c.obstacles_level5, &c.obstacles_level6})
            *o = plainList(s, "Obstacle", 2);
        for (Ctl::ObjectList* t :
             {&c.belvedere_level3, &c.belvedere_level4, &c.belvedere_level5, &c.belvedere_level6})
            *t = plainList(s, "Tower", 2);
    }

    Ctl* ctl() { return Ctl::Instance().get(); }

    /// Adds `n` inactive copies to pool `kind`, so that the script finds free enemies.
    void grow(int kind, int n) {
        Ctl& c = *ctl();
        for (int i = 0; i < n; ++i) {
            if (kind == 1)
                c.CreateNewEnemy(c.enemyTemplateT1.get(), c.enemyHolderT1.get(), c.enemyListT1);
            if (kind == 2)
                c.CreateNewEnemy(c.enemyTemplateT2.get(), c.enemyHolderT2.get(), c.enemyListT2);
            if (kind == 3)
                c.CreateNewEnemy(c.enemyTemplateT3.get(), c.enemyHolderT3.get(), c.enemyListT3);
        }
    }

    /// Starts level `level` and records `seconds` of it. `during` runs after every frame with the
    /// seconds since the start (a place to kill a boss).
    Timeline play(int level, double seconds, const std::function<void(double)>& during = {}) {
        Ctl& c = *ctl();
        c.mapLevel = level;
        c.StartLevel();
        const double t0 = engine_->time();
        Timeline tl;
        int amount = c.enemyAmount;
        auto seen = [&](engine::GameObject* o, std::vector<double>& into, double t, bool takeBack) {
            if (!o || !o->activeSelf()) return;
            into.push_back(t);
            if (takeBack) o->setActive(false);
        };
        bool bossOn[3] = {};
        while (engine_->time() - t0 < seconds - kTolerance) {
            engine_->step(kStep);
            const double t = engine_->time() - t0;
            for (; amount < c.enemyAmount; ++amount) tl.enemies.push_back(t);
            seen(c.parachutist.get(), tl.parachutist, t, true);
            const Ctl::ObjectList* coins[] = {&c.bonusCoin_level1, &c.bonusCoin_level2,
                                              &c.bonusCoin_level3, &c.bonusCoin_level4,
                                              &c.bonusCoin_level5, &c.bonusCoin_level6};
            const Ctl::ObjectList& mine = *coins[level - 1];
            for (size_t i = 0; i < mine.size(); ++i)
                seen(mine[i].get(), i == 0 ? tl.coin0 : tl.otherCoins, t, true);
            const Ctl::ObjectList* obstacles[] = {&c.obstacles_level1, &c.obstacles_level2,
                                                  &c.obstacles_level3, &c.obstacles_level4,
                                                  &c.obstacles_level5, &c.obstacles_level6};
            for (const auto& o : *obstacles[level - 1]) seen(o.get(), tl.obstacles, t, true);
            engine::GameObject* bosses[] = {c.normalBoss.get(), c.normalBoss2.get(),
                                            c.bigBoss.get()};
            std::vector<double>* bossTimes[] = {&tl.normalBoss, &tl.normalBoss2, &tl.bigBoss};
            for (int b = 0; b < 3; ++b) {
                const bool on = bosses[b]->activeSelf();
                if (on && !bossOn[b]) bossTimes[b]->push_back(t);
                bossOn[b] = on;
            }
            if (during) during(t);
        }
        return tl;
    }

    /// The times `from`, `from + step`, ... (`n` of them).
    static std::vector<double> every(double from, double step, int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(from + step * i);
        return out;
    }
    static std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
        std::vector<double> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::unique_ptr<engine::Engine> engine_;
};

void expectTimes(const std::vector<double>& got, const std::vector<double>& want,
                 const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], kTolerance) << what << " #" << i;
}

TEST_F(LevelScriptTest, LevelOneWithOneSecondIntervalsKeepsItsTimetable) {
    grow(2, 30);
    const Timeline tl = play(1, 40.0);
    // One kind-2 enemy a second from 3 s; count 13 waits 1 s for a kind-1 enemy and 1 s more for
    // coin 0, count 16 waits 1 s for another kind-1 enemy; the 21st ends the wave, the bonus
    // coins come a second later and the boss 4.5 s after them.
    expectTimes(tl.enemies,
                join({every(3, 1, 13), {16}, every(18, 1, 3), {21}, every(22, 1, 5), {31.5}}),
                "enemies");
    expectTimes(tl.parachutist, {5, 10, 15, 19, 24}, "parachutist");
    // Count 8 releases coins 2 and 1 (never 0); coin 0 comes at 13 and 19 and with all of them.
    expectTimes(tl.otherCoins, {10, 10, 27, 27}, "coins 1 and 2");
    expectTimes(tl.coin0, {17, 24, 27}, "coin 0");
    expectTimes(tl.obstacles, {19, 19}, "obstacles");
    expectTimes(tl.normalBoss, {31.5}, "boss");
    EXPECT_TRUE(tl.normalBoss2.empty());
    EXPECT_EQ(ctl()->enemyAmount, 24);
}

TEST_F(LevelScriptTest, AStepThatFindsThePoolFullGrowsItAndRepeatsTheEvent) {
    // One kind-2 copy and enemies that never leave: every other step only grows the pool.
    const Timeline tl = play(1, 8.5);
    expectTimes(tl.enemies, {3, 5, 7}, "enemies");
    EXPECT_EQ(ctl()->enemyListT2.size(), 4u);
    EXPECT_FALSE(ctl()->enemyListT2.back()->activeSelf());
    // The third comes at 7 with the parachutist; the step at 8 grows the pool, the count stays
    // at 3 and the parachutist comes again.
    expectTimes(tl.parachutist, {7, 8}, "parachutist");
}

TEST_F(LevelScriptTest, AStockedPoolGrowsByTheSameRuleOnceItsStockIsOut) {
    // Level 1 stocked with three kind-2 copies, enemies that never leave: three releases a
    // second from 3 s, then every other step only grows the pool and repeats its count's event.
    Ctl& c = *ctl();
    c.poolStock[0].enemiesT2 = 3;
    c.mapLevel = 1;
    EXPECT_EQ(c.StockPools(), 2);
    EXPECT_EQ(c.StockPools(), 0) << "a stocked pool is not stocked twice";
    ASSERT_EQ(c.enemyListT2.size(), 3u);
    for (const auto& e : c.enemyListT2) EXPECT_FALSE(e->activeSelf());
    const Timeline tl = play(1, 8.5);
    expectTimes(tl.enemies, {3, 4, 5, 7}, "enemies");
    // Count 3 at 5 s brings the parachutist; the step at 6 s grows the pool and brings it again.
    expectTimes(tl.parachutist, {5, 6}, "parachutist");
    EXPECT_EQ(c.enemyListT2.size(), 5u);
    EXPECT_FALSE(c.enemyListT2.back()->activeSelf());
}

TEST_F(LevelScriptTest, ABurstThatGrowsThePoolOnceTakesFourSteps) {
    Ctl& c = *ctl();
    c.enemyRespawnT2_level2 = 1.f;
    c.enemyRespawnT1_level2 = 0.5f;
    grow(2, 30);
    grow(1, 1);  // two kind-1 copies for a burst of three
    const Timeline tl = play(2, 10.6);
    // Count 5 at 7 s: 0.5 s, then a release every 0.5 s, the third step only growing the pool;
    // the wave's own second follows the fourth step's wait.
    expectTimes(tl.enemies, join({every(3, 1, 5), {7.5, 8.0, 9.0}, {10.5}}), "enemies");
    EXPECT_EQ(c.enemyListT1.size(), 3u);
}

TEST_F(LevelScriptTest, LevelFiveSendsItsFirstBossAgainUntilItDiesThenRunsTheWaveAgain) {
    Ctl& c = *ctl();
    c.enemyRespawnT1_level5 = 0.25f;
    c.enemyRespawnT3_level5 = 0.25f;
    grow(1, 60);
    grow(2, 5);
    grow(3, 20);
    double bossAt = -1, killedAt = -1;
    int amountAtBoss = 0, amountAtKill = 0;
    const Timeline tl = play(5, 60.0, [&](double t) {
        if (bossAt < 0 && c.normalBoss->activeSelf()) {
            bossAt = t;
            amountAtBoss = c.enemyAmount;
        }
        if (bossAt >= 0 && killedAt < 0 && t >= bossAt + 7.0 - kTolerance) {
            amountAtKill = c.enemyAmount;
            c.BossDead_1 = true;
            c.normalBoss->setActive(false);
            killedAt = t;
        }
    });
    ASSERT_GT(bossAt, 0.0);
    ASSERT_GT(killedAt, 0.0);
    // The first activation and three repeats, 2 s apart, while it lives.
    EXPECT_EQ(amountAtKill - (amountAtBoss - 1), 4);
    // The check at 8 s sees it dead: the wave restarts at once, events included.
    std::vector<double> afterKill;
    for (double t : tl.enemies)
        if (t > killedAt) afterKill.push_back(t);
    ASSERT_FALSE(afterKill.empty());
    EXPECT_NEAR(afterKill.front(), bossAt + 8.0, kTolerance);
    EXPECT_GE(tl.parachutist.size(), 6u);  // five in the first wave, more in the second
    // The second wave ends with the second boss, and the script with it.
    ASSERT_EQ(tl.normalBoss2.size(), 1u);
    EXPECT_GT(tl.normalBoss2.front(), killedAt);
    EXPECT_EQ(tl.normalBoss.size(), 1u);
}

TEST_F(LevelScriptTest, LevelFiveSendsNoParachutistOnceFiveAreRescued) {
    Ctl& c = *ctl();
    c.enemyRespawnT1_level5 = 0.25f;
    c.enemyRespawnT3_level5 = 0.25f;
    grow(1, 40);
    grow(3, 10);
    c.parachutistAmount = 5;
    const Timeline tl = play(5, 14.0);
    EXPECT_TRUE(tl.parachutist.empty());
    // The same events still bring their coins (counts 3, 7 and 11) and obstacles (16 and 24).
    EXPECT_GE(tl.coin0.size(), 3u);
    EXPECT_EQ(tl.obstacles.size(), 4u);
}

// Level 6 with 0.25 s intervals: one wave from count 1 to the boss of count 19 takes 9.5 s
// (two bursts of four, the waits of counts 16 and 18), and from there to the end of the wave 7 s
// (the boss's 3 s, the 2 s of count 24).
TEST_F(LevelScriptTest, LevelSixRunsItsWaveUntilBothBossesFellThenTheBigBossWithAStream) {
    Ctl& c = *ctl();
    c.enemyRespawnT1_level6 = 0.25f;
    c.enemyRespawnT3_level6 = 0.25f;
    grow(1, 150);
    grow(3, 30);
    // Each normal boss falls 1 s after it shows.
    double shown[2] = {-1, -1};
    int kills = 0;
    int amountAtBigBoss = 0;
    const Timeline tl = play(6, 60.0, [&](double t) {
        engine::GameObject* bosses[2] = {c.normalBoss.get(), c.normalBoss2.get()};
        for (int b = 0; b < 2; ++b) {
            if (!bosses[b]->activeSelf()) {
                shown[b] = -1;
                continue;
            }
            if (shown[b] < 0) shown[b] = t;
            if (t >= shown[b] + 1.0 - kTolerance) {
                bosses[b]->setActive(false);
                (c.BossDead_1 ? c.BossDead_2 : c.BossDead_1) = true;
                ++kills;
            }
        }
        if (amountAtBigBoss == 0 && c.bigBoss->activeSelf()) amountAtBigBoss = c.enemyAmount;
    });
    // Wave 1's boss at 12.5 s falls; the wave ends at 19.5 s with one boss down, so wave 2 starts
    // at once and its count 19 brings the second boss at 29 s. Wave 2 ends at 36 s with both
    // down: 6.5 s later both come together, fall, and the next 2-second check sends the big boss.
    expectTimes(tl.normalBoss, {12.5, 42.5}, "first boss");
    expectTimes(tl.normalBoss2, {29.0, 42.5}, "second boss");
    expectTimes(tl.bigBoss, {44.5}, "big boss");
    EXPECT_EQ(kills, 4);
    // Behind the big boss one kind-1 enemy every 0.25 s, for as long as the script runs.
    EXPECT_EQ(c.enemyAmount - amountAtBigBoss, 62);
    EXPECT_NEAR(tl.enemies.back(), 60.0, kTolerance);
}

TEST_F(LevelScriptTest, LevelSixWithOnlyTheFirstBossDownSendsTheSecondInEveryLaterWave) {
    Ctl& c = *ctl();
    c.enemyRespawnT1_level6 = 0.25f;
    c.enemyRespawnT3_level6 = 0.25f;
    grow(1, 80);
    grow(3, 20);
    const Timeline tl = play(6, 50.0, [&](double) {
        if (c.normalBoss->activeSelf() && !c.BossDead_1) {
            c.normalBoss->setActive(false);
            c.BossDead_1 = true;
        }
    });
    expectTimes(tl.normalBoss, {12.5}, "first boss");
    // Wave 3 starts at once at 36 s too; its count 19 sends the second boss, still up, again.
    expectTimes(tl.normalBoss2, {29.0}, "second boss");
    EXPECT_EQ(std::count_if(tl.enemies.begin(), tl.enemies.end(),
                            [](double t) { return std::fabs(t - 45.5) < kTolerance; }),
              1);
    EXPECT_TRUE(tl.bigBoss.empty());
    EXPECT_FALSE(c.BossDead_2);
    EXPECT_EQ(tl.parachutist.size(), 15u);  // three waves' worth: the third reaches count 18
}

}  // namespace
