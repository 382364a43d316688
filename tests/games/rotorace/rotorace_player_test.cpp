// The player's helicopter: its set-up from the stored levels, flight under the pointer with its
// ceiling, the first touch that starts the level, what touching other objects does, dying, and
// the one-helicopter rule.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

using scenes::rotorace::kEnemyLayer;
using scenes::rotorace::kPickUpLayer;

// The effect pools here start empty, as the game's own rules make them, so that each effect
// shown is counted.
class PlayerTest : public RotorAceTest {
protected:
    PlayerTest() { stockPools_ = false; }

    /// A trigger box tagged `tag` on `layer` at the helicopter's position, as an enemy or a
    /// pickup would arrive there.
    engine::GameObject& arrive(const char* tag, int layer) {
        // Named after its tag. The position is set before the box is added, so the box first
        // exists at the helicopter and not at the new object's default place.
        engine::GameObject& o = engine().activeScene()->createObject(tag);
        o.setTag(tag);
        o.setLayer(layer);
        o.transform().setPosition(player().transform().position());
        o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.4f, 0.4f}, true);
        return o;
    }
    /// Starts a game and its level, with the helicopter held still in mid-air.
    void startFlying() {
        load();
        pressStart();
        tap();
        ASSERT_TRUE(controller().StartFire);
        // The tap has just lifted the helicopter. Without gravity and with its velocity cleared it
        // stays where it is, so an object that arrive() puts there still overlaps it in the steps
        // that follow.
        body().setGravityScale(0.f);
        body().setVelocity({0.f, 0.f});
    }
};

// Hit points are 100 plus 100 per armour level, so level 3 gives 400, and a level that was not
// stored counts as 1 and gives 200. The first drone shows from level 1 and the second only from
// level 10, which is why 9 and 10 are both in the table.
TEST_F(PlayerTest, SetUpGivesHitPointsByArmourAndDronesByTheirLevel) {
    struct Case {
        int armor;   // -1: not stored
        int drones;  // -1: not stored
        int hp;
        bool drone1, drone2;
    };
    const Case cases[] = {
        {-1, -1, 200, false, false}, {1, 0, 200, false, false}, {3, 1, 400, true, false},
        {5, 9, 600, true, false},    {2, 10, 300, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("armour " + std::to_string(c.armor) + " drones " + std::to_string(c.drones));
        makeEngine(1280, 720);
        // The levels are stored before SetUp() reads them. A -1 writes no key at all, so that row
        // tests the default and not a stored value.
        if (c.armor >= 0) settings().setInt(Helicopter_Const::ARMOR_LEVEL, c.armor);
        if (c.drones >= 0) settings().setInt(Helicopter_Const::DRONES_LEVEL, c.drones);
        load();
        // Called directly, without the start button. A helicopter that is not set up has 100 hit
        // points, a value no row expects, so a SetUp() that did nothing would fail each row.
        player().SetUp();
        EXPECT_EQ(player().hitPoints(), c.hp);
        // Text_Score shows the hit points, not a score.
        EXPECT_EQ(textOf("Text_Score"), std::to_string(c.hp));
        EXPECT_EQ(player().drones1.get()->gameObject().activeSelf(), c.drone1);
        EXPECT_EQ(player().drones2.get()->gameObject().activeSelf(), c.drone2);
        EXPECT_FLOAT_EQ(player().transform().position().x, player().startX());
        EXPECT_NEAR(player().startX(), scenes::rotorace::kExtraDistance, 1e-3);
    }
}

// Before the start button, a press is recorded in touching() but the body stays frozen. The first
// press after it sets StartFire and lifts the freeze.
TEST_F(PlayerTest, TouchesBeforeTheGameIsReadyNeitherLiftNorStartTheLevel) {
    load();
    press();
    stepSeconds(0.5);
    EXPECT_TRUE(player().touching());
    EXPECT_FALSE(controller().StartFire);
    EXPECT_FLOAT_EQ(body().velocity().y, 0.f);
    EXPECT_EQ(body().constraints(), engine::Constraints::FreezeAll);
    // Let go before the start, so that the press() further down is a new touch and not this one
    // still held.
    release();
    EXPECT_FALSE(player().touching());

    pressStart();
    EXPECT_FALSE(controller().StartFire) << "the start button's own press is not a game touch";
    press();
    EXPECT_TRUE(controller().StartFire);
    EXPECT_EQ(body().constraints(), engine::Constraints::None);
    // Held, it climbs at flyForce.
    step(5);
    EXPECT_FLOAT_EQ(body().velocity().y, player().flyForce);
    EXPECT_FLOAT_EQ(body().velocity().x, 0.f);
    release();
    // Long enough for gravity to use up the climb at flyForce and turn it into a fall.
    stepSeconds(0.6);
    EXPECT_LT(body().velocity().y, 0.f) << "let go, it falls";
}

// After one short tap the helicopter has four seconds to fall and settle. The height checks are
// relative to view.y, the bottom edge of the view: its centre must end between 0.4 and 1.6 units
// above that edge.
TEST_F(PlayerTest, LetGoItLandsUprightOnTheGroundInView) {
    load();
    pressStart();
    tap();
    stepSeconds(4.0);
    const engine::Camera* camera = engine::Camera::main();
    const engine::Rect view = camera->viewRect();
    const engine::Vec3 p = player().transform().position();
    EXPECT_GT(p.y - 0.4f, view.y) << "stands on the ground strip, not below the view";
    EXPECT_LT(p.y, view.y + 1.6f);
    EXPECT_NEAR(player().transform().eulerAngles().z, 0.f, 1.f);
    EXPECT_NEAR(body().velocity().y, 0.f, 0.05f);
    // And it takes off again.
    press();
    stepSeconds(1.0);
    EXPECT_GT(player().transform().position().y, p.y + 2.f);
}

TEST_F(PlayerTest, LiftStopsAboveTheCeiling) {
    startFlying();
    // Held through the whole loop, so the height alone decides whether there is lift.
    press();
    for (float y : {4.9f, 5.f, 5.01f, 5.6f}) {
        SCOPED_TRACE(y);
        // With gravity off, the flyForce gained in the row before would otherwise still be there
        // at 5.01, and the row would look lifted.
        body().setVelocity({0.f, 0.f});
        player().transform().setPosition({2.f, y, 0.f});
        step();
        // Compares two truths: lifted exactly when y is at most 5. The limit itself still lifts,
        // 5.01 does not.
        EXPECT_EQ(body().velocity().y == player().flyForce, y <= 5.f);
    }
}

TEST_F(PlayerTest, WhatTheHelicopterMeetsDecidesTheEffect) {
    struct Case {
        const char* tag;
        int layer;
        bool win, over;
        int hpChange;
        bool objectStays;
        int killed, coins, rescued;
        // Null where the row expects no sound; the sound is then not checked.
        Helicopter_SoundManager::SourceField sound;
    };
    using S = Helicopter_SoundManager;
    // A coin counts 5 even after the end. Ramming an enemy still costs 10 when only Win is set,
    // but has no effect once the game is over. A bullet is used up in each of its rows, yet costs
    // hit points only while neither flag is set.
    const Case cases[] = {
        {"Coin", kPickUpLayer, false, false, 0, false, 0, 5, 0, &S::click},
        {"Coin", kPickUpLayer, true, true, 0, false, 0, 5, 0, &S::click},
        {"Enemy", kEnemyLayer, false, false, -10, false, 1, 0, 0, &S::enemySmallExplode},
        {"ECar", kEnemyLayer, true, false, -10, false, 1, 0, 0, &S::enemySmallExplode},
        {"Belvedere", kEnemyLayer, false, false, -10, false, 1, 0, 0, &S::explodeTower},
        {"Enemy", kEnemyLayer, true, true, 0, true, 0, 0, 0, nullptr},
        {"EBullet", kEnemyLayer, false, false, -10, false, 0, 0, 0, &S::takeDamage},
        {"EBullet", kEnemyLayer, true, false, 0, false, 0, 0, 0, &S::takeDamage},
        {"EBullet", kEnemyLayer, false, true, 0, false, 0, 0, 0, &S::takeDamage},
        {"Parachutist", kPickUpLayer, false, false, 10, false, 0, 0, 1, &S::rescue},
        {"ERocket", kEnemyLayer, false, false, 0, true, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.win ? " won" : "") + (c.over ? " over" : ""));
        // A new load for each row: the counters and effect lists are compared with totals, so they
        // must start from nothing.
        startFlying();
        Helicopter_HGameController& gc = controller();
        gc.Win = c.win;
        gc.GameOver = c.over;
        // Read before the object arrives, so the table can hold changes and not totals.
        const int hp = player().hitPoints();
        engine::GameObject& other = arrive(c.tag, c.layer);
        step(3);
        EXPECT_EQ(player().hitPoints(), hp + c.hpChange);
        EXPECT_EQ(textOf("Text_Score"), std::to_string(hp + c.hpChange));
        EXPECT_EQ(other.activeSelf(), c.objectStays);
        EXPECT_EQ(gc.KilledEnemy, c.killed);
        EXPECT_EQ(gc.Coin, c.coins);
        EXPECT_EQ(gc.parachutistAmount, c.rescued);
        EXPECT_EQ(gc.RescueBonus, 10 * c.rescued);
        if (c.sound) {
            EXPECT_TRUE(playing(c.sound));
        }
        // One pickup shows one effect, although it is worth 5 coins.
        EXPECT_EQ(gc.effectCoinList.size(), c.coins > 0 ? 1u : 0u);
        EXPECT_EQ(gc.explosionList.size(), static_cast<size_t>(c.killed));
        EXPECT_EQ(player().notifyRescued.get()->activeSelf(), c.rescued > 0);
        EXPECT_FALSE(player().Dead);
    }
}

// The soldier's own bonus goes to EnemyBonus, while GetDataScore stays at 0.
TEST_F(PlayerTest, ARammedSoldierGivesItsBonusWithoutAScoreUpdate) {
    startFlying();
    engine::GameObject& enemy = arrive("Enemy", kEnemyLayer);
    enemy.addComponent<Helicopter_EnemySoldier>().bonus = 7;
    step(2);
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_EQ(controller().EnemyBonus, 7);
    EXPECT_EQ(controller().GetDataScore, 0);
}

TEST_F(PlayerTest, TwoBulletsInOneStepAtTenHitPointsKillOnceAndTheRunEnds) {
    // 120 is less than the 1000 that the cheapest paid upgrade costs, so the hangar leaves it
    // alone and the sum at the end is 120 + 35 = 155.
    settings().setFloat(Helicopter_Const::COIN, 120.f);
    settings().setInt(Helicopter_Const::DRONES_LEVEL, 1);
    startFlying();
    ASSERT_TRUE(player().drones1.get()->gameObject().activeSelf());
    controller().Coin = 35;
    player().transform().setPosition({2.f, 1.f, 0.f});
    // Bring the hit points down to 10 with enemy bullets, as the game would.
    while (player().hitPoints() > 10) {
        arrive("EBullet", kEnemyLayer);
        step(2);
    }
    ASSERT_EQ(player().hitPoints(), 10);
    // Both are placed before the next step, so they hit together. The first takes the last 10; the
    // second is used up as well, but must neither push the hit points below 0 nor add a second
    // explosion.
    engine::GameObject& first = arrive("EBullet", kEnemyLayer);
    engine::GameObject& second = arrive("EBullet", kEnemyLayer);
    step(2);
    EXPECT_EQ(player().hitPoints(), 0);
    EXPECT_TRUE(player().Dead);
    EXPECT_TRUE(controller().GameOver);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_TRUE(playing(&Helicopter_SoundManager::playerExplode));
    EXPECT_FALSE(playing(&Helicopter_SoundManager::chopGoingLoop));
    EXPECT_FALSE(player().drones1.get()->gameObject().activeSelf());
    EXPECT_EQ(controller().explosionList.size(), 1u);
    EXPECT_TRUE(engine::hasAll(body().constraints(), engine::Constraints::FreezePosition));
    // A collision after the death costs nothing more.
    engine::GameObject& late = arrive("Enemy", kEnemyLayer);
    step(2);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_EQ(player().hitPoints(), 0);

    // 1.5 s after the death the game's coins are banked and the scene reloads.
    stepSeconds(1.3);
    EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 120.f);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 155.f);
    step(2);
    // The dead helicopter had 0, so 100 shows that player() now finds the one from the reloaded
    // scene.
    EXPECT_EQ(player().hitPoints(), 100) << "a fresh helicopter, not yet set up";
}

// The extra object has the same tag and controller as the real helicopter. After loading it must
// be gone, the original must still be the one player() finds, and a game must still start with it.
TEST_F(PlayerTest, ASecondHelicopterDestroysItself) {
    registerVariant("RotorAceTwice", [](engine::Scene& s) {
        engine::GameObject& second = s.createObject("SecondHelicopter");
        second.setTag(Helicopter_Const::PLAYER_TAG);
        second.addComponent<Helicopter_PlayerController>();
    });
    load("RotorAceTwice");
    EXPECT_EQ(engine().findByName("SecondHelicopter"), nullptr);
    EXPECT_EQ(player().gameObject().name(), "Helicopter");
    pressStart();
    tap();
    EXPECT_TRUE(controller().StartFire);
}

}  // namespace
}  // namespace rotorace_test
