// The normal bosses: the entry and stop lines, the rig's animation once arrived, rocket salvos,
// each boss firing from its own fire points, and coming back from beyond the right edge.

#include <gtest/gtest.h>

#include "engine/render/loop_animation.h"
#include "engine/render/sprite_renderer.h"
#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

class NormalBossTest : public ActorTest {};

TEST_F(NormalBossTest, RocketSalvosOfTwoATenthApartThenAPauseOfFireRatePlusOneAndAHalf) {
    engine::GameObject& rig = *controller().normalBoss.get();
    Helicopter_NormalBoss& boss = normalBoss(rig);
    boss.rocketLimit = 2;
    boss.rocketFireRate = 0.1f;
    boss.fireRate = 0.1f;
    rig.setActive(true);
    const std::vector<double> times = launches(*controller().rocketsHolder.get(), 3.45);
    expectTimes(times, {0.0, 0.1, 1.7, 1.8, 3.4});
    EXPECT_TRUE(rig.getComponent<engine::LoopAnimation>()->isPlaying());
}

TEST_F(NormalBossTest, EachBossStopsJustInsideTheRightEdgeAndFiresFromItsOwnGuns) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second boss" : "first boss");
        startGame();
        engine::GameObject& rig =
            *(second ? controller().normalBoss2 : controller().normalBoss).get();
        Helicopter_NormalBoss& boss = normalBoss(rig);
        rig.setActive(true);
        ASSERT_TRUE(arrive(boss));
        EXPECT_GT(boss.entryX(), rightEdge());
        EXPECT_LT(boss.stopX(), rightEdge());
        EXPECT_NEAR(boss.transform().position().x, boss.stopX(), 0.1f);
        // The first bullets come out at the boss's guns (on its picture), not at another boss's.
        engine::GameObject& bullets = controller().bulletsHolder.get()->gameObject();
        ASSERT_GE(bullets.childCount(), 3u);
        const engine::Rect picture = boss.getComponent<engine::SpriteRenderer>()->bounds();
        for (size_t i = 0; i < 3; ++i) {
            const engine::Vec3 at = bullets.child(i)->transform().position();
            EXPECT_TRUE(picture.contains(at.xy())) << at.x << ", " << at.y;
        }
    }
}

TEST_F(NormalBossTest, AKilledBossComesBackFromBeyondTheRightEdgeWithFullHitPoints) {
    Helicopter_HGameController& c = controller();
    c.mapLevel = 5;  // the first boss of level 5: no victory, the game goes on
    engine::GameObject& rig = *c.normalBoss.get();
    Helicopter_NormalBoss& boss = normalBoss(rig);
    rig.setActive(true);
    ASSERT_TRUE(arrive(boss));
    const int full = boss.fullHP();
    shoot(boss, full / 2);
    EXPECT_EQ(boss.HP, full - full / 2);
    shoot(boss, full);
    EXPECT_FALSE(rig.activeSelf());
    EXPECT_TRUE(c.BossDead_1);

    rig.setActive(true);
    step();
    EXPECT_EQ(boss.HP, full);
    EXPECT_FLOAT_EQ(boss.hpBar.get()->localScale().x, 1.f);
    EXPECT_TRUE(boss.approaching());
    EXPECT_GT(boss.transform().position().x, rightEdge());
    ASSERT_TRUE(arrive(boss));
    EXPECT_NEAR(boss.transform().position().x, boss.stopX(), 0.1f);
}

}  // namespace
}  // namespace rotorace_test
