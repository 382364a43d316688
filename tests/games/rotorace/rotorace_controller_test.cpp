// The game controller: the bounty and effect pools with their last-to-first reuse, the medals
// and the timing of a won level's end, the reset by level, and starting a level script by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

using engine::Vec3;

// Each test starts on the loaded scene with the start button not yet pressed. Most tests set the
// controller's public fields and call its methods directly, so no level script has to run; only
// the test of a won level goes through the start button and the first touch.
class ControllerTest : public RotorAceTest {
protected:
    void SetUp() override {
        RotorAceTest::SetUp();
        load();
    }
    /// The coin pool holding `total` coins, those at `busy` indices active, the others free.
    void fillCoins(size_t total, const std::vector<size_t>& busy) {
        // Brings the pool to an exact size whatever the previous case left: surplus coins go from
        // the back, missing ones are appended by CreateNewStuff, whose growth of the list is what
        // ends the second loop.
        Helicopter_HGameController& c = controller();
        while (c.coinList.size() > total) {
            // Destroyed before the entry is popped, because the entry is the handle used here to
            // reach the object.
            engine().destroy(*c.coinList.back().get());
            c.coinList.pop_back();
        }
        while (c.coinList.size() < total)
            c.CreateNewStuff(c.coinTemplate.get(), c.coinList, c.coinHolder.get());
        // Everything is switched off first, so that a coin left active by an earlier case cannot
        // count as busy in this one.
        for (size_t i = 0; i < c.coinList.size(); ++i) c.coinList[i].get()->setActive(false);
        for (size_t i : busy) c.coinList[i].get()->setActive(true);
    }
    // Active flags by pool index, so that a comparison shows which coins were taken and not just
    // how many.
    std::vector<bool> coinsActive() {
        std::vector<bool> out;
        for (const auto& coin : controller().coinList) out.push_back(coin.get()->activeSelf());
        return out;
    }
};

TEST_F(ControllerTest, SetUpLeavesOneFreeCoinAndNoEffects) {
    EXPECT_EQ(controller().coinList.size(), 1u);
    EXPECT_FALSE(controller().coinList[0].get()->activeSelf());
    EXPECT_TRUE(controller().explosionList.empty());
    EXPECT_TRUE(controller().effectCoinList.empty());
}

TEST_F(ControllerTest, BountyReusesFreeCoinsLastFirstAndGrowsOnlyForTheRest) {
    struct Case {
        const char* what;
        size_t total;
        std::vector<size_t> busy;
        int amount;
        std::vector<bool> activeAfter;  // pool after the call, new coins at the end
    };
    // In the first case coin 0 is busy, so coins 2 and 1 are reused and the third coin is appended
    // as index 3. The cases with amount 0 depend on the last entry: a free one is still used, a
    // busy one above another coin leaves the pool alone even though coin 0 is free, and a sole
    // busy one gets a new coin beside it.
    const std::vector<Case> cases = {
        {"3 with two free: both reused, one new", 3, {0}, 3, {true, true, true, true}},
        {"2 with three free: the last two", 3, {}, 2, {false, true, true}},
        {"free coins below a busy last entry", 3, {2}, 2, {true, true, true}},
        {"amount 0, last entry free: one coin", 2, {}, 0, {false, true}},
        {"amount 0, last entry busy: nothing", 2, {1}, 0, {false, true}},
        {"amount 0, the only coin busy: a new one", 1, {0}, 0, {true, true}},
        {"amount -3 like 0", 2, {}, -3, {false, true}},
    };
    const Vec3 at{4.f, 1.5f, 0.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillCoins(c.total, c.busy);
        // Taken after the pool is prepared and before the call, to tell coins the call activated
        // from those that were already flying.
        std::vector<bool> before = coinsActive();
        controller().SpawnBounty(c.amount, at);
        EXPECT_EQ(coinsActive(), c.activeAfter);
        // Every coin that the call placed stands at the bounty's position.
        const auto& list = controller().coinList;
        // Coins appended by the call had no earlier state and count as free before it. In the
        // first case {true, false, false} gains a fourth false, so coins 1, 2 and 3 are checked.
        before.resize(list.size(), false);
        for (size_t i = 0; i < list.size(); ++i) {
            if (before[i] || !c.activeAfter[i]) continue;
            const Vec3 p = list[i].get()->transform().position();
            EXPECT_FLOAT_EQ(p.x, at.x) << "coin " << i;
            EXPECT_FLOAT_EQ(p.y, at.y) << "coin " << i;
        }
        // The positions are read before this frame, since a spawned coin is flung and leaves the
        // bounty's position as soon as time runs.
        step();
    }
}

TEST_F(ControllerTest, EffectsGrowWhenAllAreInUseAndReuseAFreedOneFirst) {
    Helicopter_HGameController& c = controller();
    for (const char* type : {Helicopter_Const::EXPLOSION_EFFECT, Helicopter_Const::COIN_EFFECT}) {
        SCOPED_TRACE(type);
        // Compared as a string, so the contents of the name decide and not the address of the
        // constant.
        const bool explosion = std::string(type) == Helicopter_Const::EXPLOSION_EFFECT;
        auto& list = explosion ? c.explosionList : c.effectCoinList;
        engine::GameObject* t = explosion ? c.explosionTemplate.get() : c.effectCoinTemplate.get();
        engine::Transform* h = explosion ? c.explosionHolder.get() : c.effectCoinHolder.get();

        // Both effects stay active, so the second call finds nothing to reuse and has to append.
        c.CreateEffect(type, t, h, {1.f, 2.f, 0.f});
        c.CreateEffect(type, t, h, {3.f, -1.f, 0.f});
        ASSERT_EQ(list.size(), 2u);
        EXPECT_FLOAT_EQ(list[1].get()->transform().position().x, 3.f);
        EXPECT_EQ(list[1].get()->parent(), &h->gameObject());

        // Only entry 1 is freed. The next call must move that one to x = 5 and leave entry 0,
        // still in use, at x = 1.
        list[1].get()->setActive(false);
        c.CreateEffect(type, t, h, {5.f, 0.5f, 0.f});
        ASSERT_EQ(list.size(), 2u) << "a freed effect is reused before a new one is made";
        EXPECT_TRUE(list[1].get()->activeSelf());
        EXPECT_FLOAT_EQ(list[1].get()->transform().position().x, 5.f);
        EXPECT_FLOAT_EQ(list[0].get()->transform().position().x, 1.f);
    }
    // Any other type name selects no pool.
    c.CreateEffect("smoke", c.explosionTemplate.get(), c.explosionHolder.get(), {});
    // The unknown type was passed with the explosion's own template and holder, so only the name
    // can have kept it out; the two entries are those made in the loop.
    EXPECT_EQ(c.explosionList.size(), 2u);
}

TEST_F(ControllerTest, VictoryWritesTheMedalsOfExactlyFiveRescuesAndEveryKill) {
    struct Case {
        int rescued, killed, released;
        bool rescueMedal, killMedal;
    };
    // Six rescues earn no medal, as the count must equal five and not merely reach it. The kill
    // medal compares kills with the enemies released, so 11 of 12 is not enough.
    const Case cases[] = {
        {5, 12, 12, true, true},
        {4, 12, 12, false, true},
        {6, 11, 12, false, false},
        {5, 11, 12, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("rescued " + std::to_string(k.rescued) + " killed " +
                     std::to_string(k.killed));
        // A medal stored by the previous case would otherwise still be found: the second case
        // expects no rescue medal right after the first has written one.
        for (const char* key : {"rescueLvl3", "killAllLvl3"}) settings().deleteKey(key);
        Helicopter_HGameController& c = controller();
        c.mapLevel = 3;
        c.Win = false;
        c.parachutistAmount = k.rescued;
        c.KilledEnemy = k.killed;
        c.enemyAmount = k.released;
        c.Victory();
        EXPECT_TRUE(c.Win);
        EXPECT_EQ(settings().hasKey("rescueLvl3"), k.rescueMedal);
        EXPECT_EQ(settings().hasKey("killAllLvl3"), k.killMedal);
        if (k.rescueMedal) {
            EXPECT_EQ(settings().getInt("rescueLvl3"), 1);
        }
        // Victory leaves the delayed end of the level pending; stopping it keeps one case's ending
        // out of the next.
        c.stopAllRoutines();
    }
}

TEST_F(ControllerTest, AWonLevelEndsTwoSecondsLaterWithTheCoinsBankedAndAReload) {
    // The button only closes the waiting panel; the touch after it starts the level and sets
    // StartFire.
    pressStart();
    tap();
    Helicopter_HGameController& c = controller();
    ASSERT_TRUE(c.StartFire);
    c.Coin = 15;
    settings().setFloat(Helicopter_Const::COIN, 100.f);
    c.Victory();
    EXPECT_FALSE(playing(&Helicopter_SoundManager::chopGoingLoop));
    EXPECT_TRUE(playing(&Helicopter_SoundManager::victory));
    // Together with the 0.2 s limit below, this places the end between 1.9 and about 2.1 s after
    // Victory. Until then the stored coins stay at 100; at the end the 15 collected ones are
    // added, giving 115.
    stepSeconds(1.9);
    EXPECT_FALSE(c.GameOver);
    EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 100.f);
    // Noted while the old controller still exists. Ids are compared rather than addresses, because
    // a new object may be given the address of a destroyed one.
    const int32_t before = c.gameObject().instanceId();
    ASSERT_TRUE(stepUntil([&] { return c.GameOver; }, 0.2));
    EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 115.f);
    EXPECT_TRUE(engine::hasAll(body().constraints(), engine::Constraints::FreezePosition));
    // The reload brings a fresh controller.
    step(2);
    // From here on the controller is fetched again through Current(), since `c` refers to the one
    // of the scene that was replaced.
    ASSERT_NE(Helicopter_HGameController::Current(), nullptr);
    EXPECT_NE(Helicopter_HGameController::Current()->gameObject().instanceId(), before);
    EXPECT_EQ(engine().activeSceneName(), "RotorAce");
}

TEST_F(ControllerTest, ResetClearsTheGameAndHidesTheCurrentLevelsObjectsOnly) {
    // Two objects per array, all active, in every level's arrays.
    Helicopter_HGameController& c = controller();
    // Keeps every created object reachable, so that each round can switch all of them on again.
    std::vector<engine::GameObject*> made;
    auto fill = [&](Helicopter_HGameController::ObjectList& list) {
        list.clear();  // in place of the scene's own level objects
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& o = engine().activeScene()->createObject("LevelObject");
            made.push_back(&o);
            list.emplace_back(&o);
        }
    };
    using L = Helicopter_HGameController::ObjectList Helicopter_HGameController::*;
    // Index l holds the arrays of level l + 1; levels 1 and 2 have no belvedere array. The entries
    // are pointers to members, applied to the controller with `c.*list`.
    const std::vector<std::vector<L>> byLevel = {
        {&Helicopter_HGameController::bonusCoin_level1,
         &Helicopter_HGameController::obstacles_level1},
        {&Helicopter_HGameController::bonusCoin_level2,
         &Helicopter_HGameController::obstacles_level2},
        {&Helicopter_HGameController::bonusCoin_level3,
         &Helicopter_HGameController::obstacles_level3,
         &Helicopter_HGameController::belvedere_level3},
        {&Helicopter_HGameController::bonusCoin_level4,
         &Helicopter_HGameController::obstacles_level4,
         &Helicopter_HGameController::belvedere_level4},
        {&Helicopter_HGameController::bonusCoin_level5,
         &Helicopter_HGameController::obstacles_level5,
         &Helicopter_HGameController::belvedere_level5},
        {&Helicopter_HGameController::bonusCoin_level6,
         &Helicopter_HGameController::obstacles_level6,
         &Helicopter_HGameController::belvedere_level6},
    };
    for (const auto& level : byLevel)
        for (L list : level) fill(c.*list);

    // A level with two arrays, one with three, and 0, which matches no level, so every object must
    // stay active.
    for (int level : {1, 4, 0}) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (engine::GameObject* o : made) o->setActive(true);
        c.mapLevel = level;
        c.GameOver = c.Win = c.StartFire = true;
        c.Coin = 35;
        c.KilledEnemy = c.EnemyBonus = c.BossBonus = c.RescueBonus = c.parachutistAmount = 3;
        c.enemyAmount = 9;
        c.BossDead_1 = true;
        c.Reset();
        EXPECT_FALSE(c.GameOver || c.Win || c.StartFire);
        // One sum covers seven counters, each set above zero beforehand, so a single one left at 3
        // already makes it differ from 0.
        EXPECT_EQ(c.Coin + c.KilledEnemy + c.EnemyBonus + c.BossBonus + c.RescueBonus +
                      c.parachutistAmount + c.enemyAmount,
                  0);
        EXPECT_TRUE(c.BossDead_1) << "the boss flags belong to the level scripts";
        for (size_t l = 0; l < byLevel.size(); ++l)
            for (L list : byLevel[l])
                for (const auto& o : c.*list)
                    EXPECT_EQ(o.get()->activeSelf(), static_cast<int>(l) + 1 != level)
                        << "level " << l + 1 << " object";
    }
}

TEST_F(ControllerTest, StartLevelStartsTheScriptOfTheLevelByNameAndNothingForLevel0) {
    Helicopter_HGameController& c = controller();
    // The baseline is measured rather than taken as zero, so routines the scene already runs do
    // not disturb the counts.
    const size_t idle = engine().scheduler().routineCount();
    c.mapLevel = 0;
    c.StartLevel();
    EXPECT_EQ(engine().scheduler().routineCount(), idle);
    c.mapLevel = 7;
    c.StartLevel();
    EXPECT_EQ(engine().scheduler().routineCount(), idle);
    for (int level = 1; level <= 6; ++level) {
        c.mapLevel = level;
        c.StartLevel();
        EXPECT_EQ(engine().scheduler().routineCount(), idle + 1) << "level " << level;
        // Brings the count back to the baseline; with the script still running, the next level
        // would show idle + 2.
        c.stopAllRoutines();
        step();
    }
}

TEST_F(ControllerTest, ScoreFollowsTheBonusesOnceALevelIsSet) {
    Helicopter_HGameController& c = controller();
    c.EnemyBonus = 7;
    c.BossBonus = 20;
    c.mapLevel = 0;
    c.UpdateScore();
    // With no level set, a rescue is still counted and earns its 10 points, but the score stays at
    // 0.
    c.Rescue();
    EXPECT_EQ(c.GetDataScore, 0);
    EXPECT_EQ(c.parachutistAmount, 1);
    EXPECT_EQ(c.RescueBonus, 10);
    c.mapLevel = 2;
    c.Rescue();
    // Rescue refreshes the score itself: 7 for enemies, 20 for bosses and 2 x 10 for the two
    // rescues make 47, including the one made before the level was set.
    EXPECT_EQ(c.GetDataScore, 7 + 20 + 20);
    c.UpdateCoin();
    EXPECT_EQ(c.Coin, 5);
}

}  // namespace
}  // namespace rotorace_test
