// Projectiles: the end lines from the view measures, the aim of enemy bullets and rockets with
// their spreads, and the motion on either side.

#include "games/rotorace/rotorace_bullet_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

class BulletMoveTest : public RotorAceTest {
protected:
    /// A live copy of the projectile template `name` at `at`, after its first frame.
    Helicopter_BulletMove& shot(const char* name, engine::Vec3 at) {
        engine::GameObject& o = spawn(name, at);
        step();
        return *o.getComponent<Helicopter_BulletMove>();
    }
};

TEST_F(BulletMoveTest, EndLinesLieHalfAPictureBeyondTheEdgesOfTheView) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1280, 720}, Case{720, 1280}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        makeEngine(c.width, c.height);
        load();
        const engine::Camera* camera = engine::Camera::main();
        const float left = camera->screenToWorldPoint({0.f, 0.f, 0.f}).x;
        EXPECT_NEAR(left, 0.f, 1e-3) << "the view's left edge is x = 0";
        const float width = camera->viewWidth();
        EXPECT_GE(width, scenes::rotorace::kMinViewWidth - 1e-3);
        for (const char* name : {"PlayerBullet_1", "DroneBullet1_9", "EnemyBullet", "Rocket"}) {
            SCOPED_TRACE(name);
            Helicopter_BulletMove& b = shot(name, {5.f, 1.f, 0.f});
            // The unturned picture: enemy projectiles turn their way from the first frame on.
            const float half = b.spriteRender.get()->sprite->worldSize().x * 0.5f;
            EXPECT_GT(half, 0.f);
            EXPECT_NEAR(b.endPosition(), b.isEnemyProjectile() ? left - half : left + width + half,
                        1e-4);
        }
    }
}

TEST_F(BulletMoveTest, EnemyProjectilesAimAtTheHelicopterWithinTheirSpread) {
    load();
    player().transform().setPosition({2.f, 0.f, 0.f});
    struct Case {
        const char* name;
        float spread;
    };
    for (const Case& c : {Case{"EnemyBullet", 1.4f}, Case{"Rocket", 5.f}}) {
        SCOPED_TRACE(c.name);
        const engine::Vec3 from{12.f, 2.f, 0.f};
        Helicopter_BulletMove& b = shot(c.name, from);
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 400; ++i) {
            b.gameObject().setActive(false);
            b.transform().setPosition(from);
            b.gameObject().setActive(true);
            const engine::Vec3 d = b.direction();
            EXPECT_NEAR(std::hypot(d.x, d.y), 1.f, 1e-5);
            // Where the line of flight crosses the helicopter's x.
            const float y = from.y + d.y / d.x * (2.f - from.x);
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_GE(low, -c.spread - 1e-3);
        EXPECT_LE(high, c.spread + 1e-3);
        EXPECT_LT(low, -0.9f * c.spread);
        EXPECT_GT(high, 0.9f * c.spread);
    }
}

TEST_F(BulletMoveTest, ProjectilesMoveTheirWayAndStopAtTheirEndLine) {
    load();
    player().transform().setPosition({2.f, 0.f, 0.f});
    struct Case {
        const char* what;
        const char* name;
        float fromEnd;  // start x relative to the end line, toward the live side
        bool activeAfter;
    };
    const Case cases[] = {
        {"player bullet at its end line", "PlayerBullet_1", 0.f, false},
        {"player bullet short of it", "PlayerBullet_1", -0.01f, true},
        {"enemy bullet at its end line", "EnemyBullet", 0.f, false},
        {"enemy bullet short of it", "EnemyBullet", 0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Helicopter_BulletMove& b = shot(c.name, {6.f, 0.f, 0.f});
        b.speed = 0.f;
        b.transform().setPosition({b.endPosition() + c.fromEnd, 0.f, 0.f});
        step();
        EXPECT_EQ(b.gameObject().activeSelf(), c.activeAfter);
    }

    // A player bullet flies straight right, keeping its height.
    Helicopter_BulletMove& mine = shot("PlayerBullet_1", {3.f, 1.f, 0.f});
    const float x0 = mine.transform().position().x;
    stepSeconds(0.5);
    EXPECT_NEAR(mine.transform().position().x - x0, 0.5f * mine.speed, 0.05f * mine.speed);
    EXPECT_FLOAT_EQ(mine.transform().position().y, 1.f);

    // An enemy bullet fired from left of the helicopter flies right, turned its way, and stays
    // active: only the left end line counts for it.
    // (The helicopter's own box is taken away so that the bullet meets nothing on its way.)
    player().gameObject().getComponent<engine::BoxCollider2D>()->setEnabled(false);
    Helicopter_BulletMove& stray = shot("EnemyBullet", {0.5f, 0.f, 0.f});
    EXPECT_GT(stray.direction().x, 0.f);
    stepSeconds(6.0);
    EXPECT_TRUE(stray.gameObject().activeSelf());
    EXPECT_GT(stray.transform().position().x, 20.f);
    const float angle = std::atan2(stray.direction().y, stray.direction().x) * 57.29578f;
    EXPECT_NEAR(stray.transform().eulerAngles().z, angle, 1e-3);
}

}  // namespace
}  // namespace rotorace_test
