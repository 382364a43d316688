// The guns of the helicopter and the drones: the template and interval table by tag and stored
// level, pooled firing from the fire point, and the end of firing at game over.

#include "games/rotorace/rotorace_gun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

TEST(GunTable, TemplateAndIntervalFollowTheTagAndTheStoredLevel) {
    Helicopter_Gun gun;
    gun.bulletTypes.resize(9);
    for (int i = 0; i < 9; ++i) gun.fireRateTypes.push_back(0.1f * static_cast<float>(i + 1));
    struct Case {
        const char* tag;
        int gunLevel, dronesLevel;
        int index;  // -1: no bullet
        float interval;
    };
    const Case cases[] = {
        {"Player", 1, 0, 0, 0.1f},
        {"Player", 3, 10, 2, 0.3f},
        {"Player", 5, 1, 4, 0.5f},
        {"Drones", 5, 1, 0, 0.1f},
        {"Drones", 1, 9, 8, 0.9f},
        {"Drones", 1, 10, 8, 0.9f},
        {"Drones", 1, 4, 3, 0.4f},
        {"Escort", 3, 3, -1, 1.f},
        {"Untagged", 1, 1, -1, 1.f},
        // Stored levels beyond the tables (an edited settings file) keep the gun firing.
        {"Player", 0, 0, 0, 0.1f},
        {"Player", 42, 0, 8, 0.9f},
        {"Drones", 1, 0, 0, 0.1f},
    };
    for (const Case& c : cases) {
        const Helicopter_Gun::Choice choice = gun.choose(c.tag, c.gunLevel, c.dronesLevel);
        EXPECT_EQ(choice.index, c.index)
            << c.tag << " gun " << c.gunLevel << " drones " << c.dronesLevel;
        EXPECT_FLOAT_EQ(choice.interval, c.interval) << c.tag << " gun " << c.gunLevel;
    }
}

class GunTest : public RotorAceTest {
protected:
    void SetUp() override {
        RotorAceTest::SetUp();
        settings().setInt(Helicopter_Const::DRONES_LEVEL, 10);
    }
    /// Starts a game of the scene `name` and the level (the first tap).
    void play(const std::string& name = "RotorAce") {
        load(name);
        pressStart();
        tap();
        ASSERT_TRUE(controller().StartFire);
    }
    int activeBullets(const Helicopter_Gun& gun) {
        int n = 0;
        for (const auto& b : gun.bullets()) n += b.get()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(GunTest, TheHelicopterFiresPooledBulletsOfItsLevelFromTheFirePoint) {
    settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, 3);
    play();
    stepSeconds(4.0);
    const auto& bullets = player().bullets();
    ASSERT_FALSE(bullets.empty());
    EXPECT_EQ(bullets.front().get()->name(), "PlayerBullet_3");
    EXPECT_EQ(bullets.front().get()->parent(), &player().bulletsHolder.get()->gameObject());
    // Once the first bullet has left the view, the pool stops growing.
    const size_t warm = bullets.size();
    stepSeconds(4.0);
    EXPECT_EQ(bullets.size(), warm);

    // A bullet that comes back starts again at the fire point.
    engine::GameObject* next = nullptr;
    for (const auto& b : bullets)
        if (!b.get()->activeSelf()) next = b.get();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(stepUntil([&] { return next->activeSelf(); }, 1.0));
    const engine::Vec3 at = player().firePoint.get()->position();
    EXPECT_NEAR(next->transform().position().x, at.x, 1e-4);
    EXPECT_NEAR(next->transform().position().y, at.y, 1e-4);
}

TEST_F(GunTest, AMissingGunLevelFiresTheFirstBullet) {
    play();
    stepSeconds(0.5);
    ASSERT_FALSE(player().bullets().empty());
    EXPECT_EQ(player().bullets().front().get()->name(), "PlayerBullet_1");
}

TEST_F(GunTest, BothDronesOfLevel10FireTheNinthBulletAtItsInterval) {
    play();
    Helicopter_Drones* drones[] = {player().drones1.get(), player().drones2.get()};
    for (Helicopter_Drones* d : drones) ASSERT_TRUE(d->gameObject().activeSelf());
    stepSeconds(1.0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(drones[i]->bullets().empty());
        EXPECT_EQ(drones[i]->bullets().front().get()->name(),
                  "DroneBullet" + std::to_string(i + 1) + "_9");
        // Shots 0.32 s apart: four in the first second.
        EXPECT_EQ(activeBullets(*drones[i]), 4);
    }
}

TEST_F(GunTest, AGunOfAnotherTagMakesNoBullets) {
    engine().sceneRegistry().add("RotorAceEscort2", [](engine::Scene& s) {
        scenes::buildRotorAceScene(s, StaticDate::receiveLocalData);
        for (const auto& root : s.roots())
            if (root->name() == "Drones2") root->setTag("Escort");
    });
    play("RotorAceEscort2");
    stepSeconds(3.0);
    EXPECT_TRUE(player().drones2.get()->bullets().empty());
    EXPECT_TRUE(player().drones2.get()->gunActivated());
    EXPECT_FALSE(player().drones1.get()->bullets().empty());
}

TEST_F(GunTest, FiringEndsAtGameOver) {
    play();
    stepSeconds(1.0);
    controller().GameOver = true;
    stepSeconds(3.0);
    EXPECT_EQ(activeBullets(player()), 0);
    EXPECT_EQ(activeBullets(*player().drones1.get()), 0);
}

}  // namespace
}  // namespace rotorace_test
