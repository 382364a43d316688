// Soldiers, towers and cars: where they enter and hover, their one burst and its sound, their
// motion (and a tower's standstill at game over), and their reset for reuse.

#include <gtest/gtest.h>

#include <string>

#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

using Sounds = Helicopter_SoundManager;

class EnemySoldierTest : public ActorTest {};

TEST_F(EnemySoldierTest, SoldiersEnterBeyondTheRightEdgeAndHoverInTheirRanges) {
    // Every copy the pool makes is reset for reuse at once: a fresh entry and hover point each.
    Helicopter_HGameController& c = controller();
    for (int i = 0; i < 40; ++i)
        c.CreateNewEnemy(c.enemyTemplateT1.get(), c.enemyHolderT1.get(), c.enemyListT1);
    float lowest = 10.f, highest = -10.f;
    for (const auto& entry : c.enemyListT1) {
        const auto& s = *entry.get()->getComponent<Helicopter_EnemySoldier>();
        const engine::Vec3 at = s.transform().position();
        EXPECT_GT(at.x, rightEdge());
        EXPECT_FLOAT_EQ(at.x, s.entryX());
        EXPECT_LT(s.endX(), leftEdge());
        EXPECT_GE(at.y, s.minPosSpawn);
        EXPECT_LE(at.y, s.maxPosSpawn);
        EXPECT_GE(s.targetPosition().x, s.firstPosition1);
        EXPECT_LE(s.targetPosition().x, s.firstPosition2);
        EXPECT_FLOAT_EQ(s.targetPosition().y, at.y);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_LT(highest - lowest, 7.01f);
    EXPECT_GT(highest - lowest, 4.f) << "entry heights spread over the range";

    // One glides in and hovers there; after its wait it dashes off and is reset past the left
    // edge, ready to enter again.
    Helicopter_EnemySoldier& s = release(1);
    const engine::Vec3 target = s.targetPosition();
    ASSERT_TRUE(arrive(s));
    EXPECT_NEAR(s.transform().position().x, target.x, 0.1f);
    EXPECT_FALSE(s.dashing());
    stepSeconds(s.waitTimeBeforeMove + 0.05);
    EXPECT_TRUE(s.dashing());
    ASSERT_TRUE(stepUntil([&] { return !s.gameObject().activeSelf(); }, 5.0));
    EXPECT_FLOAT_EQ(s.transform().position().x, s.entryX());
    EXPECT_TRUE(s.approaching());
}

TEST_F(EnemySoldierTest, OneBurstWithOneSoundAndItsShotsAFireRateApart) {
    struct Case {
        int bulletLimit;
        Sounds::SourceField plays, silent;
        std::vector<double> shots;
    };
    const Case cases[] = {
        {1, &Sounds::enemyShootSinger, &Sounds::enemyShootSpread, {0.0}},
        {3, &Sounds::enemyShootSpread, &Sounds::enemyShootSinger, {0.0, 0.1, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bulletLimit " + std::to_string(c.bulletLimit));
        startGame();
        Helicopter_EnemySoldier& s = release(1);
        s.bulletLimit = c.bulletLimit;
        s.fireRate = 0.1f;
        // The burst's sound starts once, at the arrival, and is not started again by the shots.
        const engine::AudioSource& sound =
            *(Helicopter_SoundManager::Instance().get()->*c.plays).get();
        ASSERT_TRUE(arrive(s));
        EXPECT_TRUE(sound.isPlaying());
        float last = sound.time();
        for (int i = 0; i < 20; ++i) {
            step();
            if (!sound.isPlaying()) break;
            EXPECT_GE(sound.time(), last);
            last = sound.time();
        }
        EXPECT_FALSE(playing(c.silent));
        startGame();
        Helicopter_EnemySoldier& again = release(1);
        again.bulletLimit = c.bulletLimit;
        again.fireRate = 0.1f;
        expectTimes(moments(launches(*controller().bulletsHolder.get(), 1.5)), c.shots);
    }
}

TEST_F(EnemySoldierTest, ASoldierArrivingAfterGameOverSoundsItsBurstButFiresNoShot) {
    Helicopter_EnemySoldier& s = release(2);
    controller().GameOver = true;
    ASSERT_TRUE(arrive(s));
    EXPECT_TRUE(playing(&Sounds::enemyShootSpread));
    EXPECT_TRUE(launches(*controller().bulletsHolder.get(), 0.0).empty());
}

TEST_F(EnemySoldierTest, TowersStandStillAtGameOverWhileCarsDriveOn) {
    struct Case {
        bool tower;
        bool gameOver;
        bool moves;
    };
    const Case cases[] = {
        {true, false, true}, {true, true, false}, {false, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tower ? "tower" : "car") + (c.gameOver ? " at game over" : ""));
        startGame();
        Helicopter_EnemySoldier& e = c.tower ? releaseTower() : release(3);
        step();
        controller().GameOver = c.gameOver;
        const float x0 = e.transform().position().x;
        stepSeconds(0.5);
        const float moved = x0 - e.transform().position().x;
        EXPECT_NEAR(moved, c.moves ? 0.5f * e.speed : 0.f, 0.05f * e.speed);
    }
}

TEST_F(EnemySoldierTest, TowersAndCarsFireAtOnceAndComeBackToTheirEntryPastTheEndLine) {
    for (bool tower : {true, false}) {
        SCOPED_TRACE(tower ? "tower" : "car");
        startGame();
        Helicopter_EnemySoldier& e = tower ? releaseTower(1) : release(3);
        const engine::Vec3 start = e.transform().position();
        // A tower enters where it stands in the scene, a car where its reset put it: both
        // beyond the right edge.
        EXPECT_FLOAT_EQ(e.entryX(), start.x);
        EXPECT_GT(e.entryX(), rightEdge());
        EXPECT_FALSE(launches(*controller().bulletsHolder.get(), 0.0).empty());
        e.transform().setPosition({e.endX() + 0.01f, start.y, 0.f});
        stepSeconds(0.1);
        EXPECT_FALSE(e.gameObject().activeSelf());
        EXPECT_FLOAT_EQ(e.transform().position().x, e.entryX());
        EXPECT_FLOAT_EQ(e.transform().position().y, start.y);
    }
}

}  // namespace
}  // namespace rotorace_test
