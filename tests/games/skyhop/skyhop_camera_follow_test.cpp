// The camera: it finds the player, follows it only upwards, and takes no sideways hop without
// a rise.

#include "games/skyhop/skyhop_camera_follow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "games/skyhop/skyhop_platform_script.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

class SkyhopCameraTest : public SkyhopTest {
protected:
    void SetUp() override {
        SkyhopTest::SetUp();
        engine().sceneRegistry().add("CameraOnly", [](engine::Scene& s) {
            engine::GameObject& o = s.createObject("Main Camera");
            o.setTag("MainCamera");
            o.transform().setPosition(kStart);
            o.addComponent<engine::Camera>();
            o.addComponent<Skyhop_CameraFollow>();
        });
        engine().loadSceneAsync("CameraOnly", false);
        step();
    }
    engine::Vec3 camera() { return engine::Camera::main()->transform().position(); }

    static constexpr engine::Vec3 kStart{0.f, 1.5f, -10.f};
};

TEST_F(SkyhopCameraTest, FollowsOnlyUpwardsAndNeverSidewaysWithoutARise) {
    stepSeconds(0.5);
    EXPECT_EQ(camera(), kStart);  // nobody to follow yet

    engine::GameObject& player = engine().activeScene()->createObject("Player");
    player.setTag("Player");
    // Found at (0, -1.5): the goal is 2 below where the camera keeps it, so the camera starts
    // to rise once the player is above 0.5.
    struct Row {
        const char* what;
        engine::Vec3 player;
        engine::Vec2 camera;  // where it is half a second later
    };
    const Row rows[] = {
        {"found", {0.f, -1.5f, 0.f}, {0.f, 1.5f}},
        {"falls", {0.f, -4.f, 0.f}, {0.f, 1.5f}},
        {"hops sideways", {2.f, -1.5f, 0.f}, {0.f, 1.5f}},
        {"climbs less than the lag", {2.f, 0.4f, 0.f}, {0.f, 1.5f}},
        {"climbs past it", {2.f, 1.5f, 0.f}, {2.f, 2.5f}},
        {"hops back sideways", {0.f, 1.5f, 0.f}, {2.f, 2.5f}},
        {"drops", {0.f, -3.f, 0.f}, {2.f, 2.5f}},
        {"climbs again", {-1.f, 4.f, 0.f}, {-1.f, 5.f}},
    };
    for (const Row& r : rows) {
        player.transform().setPosition(r.player);
        stepSeconds(0.5);
        EXPECT_NEAR(camera().x, r.camera.x, 1e-3f) << r.what;
        EXPECT_NEAR(camera().y, r.camera.y, 1e-3f) << r.what;
        EXPECT_EQ(camera().z, kStart.z) << r.what;
    }
}

TEST_F(SkyhopCameraTest, AClimbingPlayerIsFollowedWithinAFewPhysicsSteps) {
    engine::GameObject& player = engine().activeScene()->createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0.f, -1.5f, 0.f});
    step();
    player.transform().setPosition({0.f, 3.f, 0.f});
    // 0.05 s of smoothing: most of the way after five steps, all of it soon after.
    step(6);
    EXPECT_GT(camera().y, 1.5f + 0.8f * 2.5f);
    step(30);
    EXPECT_NEAR(camera().y, 4.f, 1e-3f);
}

// The view fits the screen's shape: taller on a narrow screen, up to the bound that keeps the
// line where platforms hide and the player is lost (6 below the camera) out of sight on screens
// taller still; back when it turns again, and brought back when something else sized the camera.
TEST_F(SkyhopTest, ViewFitsTheScreenWhenItTurnsAndWhenTheCameraWasResized) {
    using scenes::skyhop::kMaxOrthographicSize;
    using scenes::skyhop::kOrthographicSize;
    load();
    auto size = [&] { return engine::Camera::main()->orthographicSize; };
    EXPECT_FLOAT_EQ(size(), kOrthographicSize);
    struct Row {
        int w, h;
        float size;
    };
    const Row rows[] = {
        {720, 1520, 2.3f * 1520.f / 720.f},  // the width it keeps: 4.86
        {1080, 2520, 2.3f * 21.f / 9.f},     // 9:21: 5.37, just under the bound
        {904, 2316, kMaxOrthographicSize},   // a folding phone's cover screen would ask 5.89
        {1000, 4000, kMaxOrthographicSize},
        {1280, 720, kOrthographicSize},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        engine().setScreen(r.w, r.h, false);
        step();
        EXPECT_NEAR(size(), r.size, 1e-5f);
        EXPECT_LT(size(), -Skyhop_PlatFormScript::kBelowView) << "the lost line shows";
        engine::Camera::main()->orthographicSize = 1.f;
        step();
        EXPECT_NEAR(size(), r.size, 1e-5f) << "after the camera was resized";
    }
}

}  // namespace
}  // namespace skyhop_test
