// The bird's flap and animation, and the camera that follows it.

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "flapwing_fixture.h"
#include "games/flapwing/flapwing_follow_bird.h"

namespace bird_test {
namespace {

// Plays the Flapwing scene in fixed frame steps and checks the state left after them. The flap is
// driven by queued pointer events and read from the body's velocity and position; the animation is
// driven by setting the game state directly and read from the bird's counters and its material.
// The camera is checked by placing the bird and stepping once. Each scenario loads or starts the
// game before it touches the bird.
TEST_F(FlapwingTest, HoldingSetsTheFlapVelocityEveryHeldFrame) {
    // One frame of hold at 60 frames per second, and half a second of it.
    for (int frames : {1, 30}) {
        SCOPED_TRACE(testing::Message() << frames << " frames held");
        startPlaying();
        step(20);  // falling freely
        ASSERT_LT(body().velocity().y, -1.f);

        // Queued once and not repeated: the press counts as held until the matching release below.
        engine().input().queuePointerDown(playPoint());
        int flapFrames = 0;
        engine::Vec3 first;
        for (int i = 0; i < frames; ++i) {
            step();
            // Taken after the first held frame, so the distance to the last position covers one
            // frame less than was held: 29/60 s for 30 frames.
            if (i == 0) first = bird().transform().position();
            // Each held frame ends on exactly the flap velocity.
            EXPECT_EQ(body().velocity(), (engine::Vec2{3.f, 3.f}));
            flapFrames += body().velocity() == engine::Vec2{3.f, 3.f};
        }
        EXPECT_TRUE(bird().getComponent<engine::AudioSource>()->isPlaying());
        // A single held frame has no time between its first and last position, and the speeds
        // below would divide by zero.
        if (frames > 1) {
            // A straight climb at 45 degrees (gravity takes its bit within each physics step).
            const engine::Vec3 last = bird().transform().position();
            const float held = static_cast<float>(frames - 1) / 60.f;
            EXPECT_NEAR((last.x - first.x) / held, 3.f, 0.15f);
            EXPECT_NEAR((last.y - first.y) / held, 3.f, 0.3f);
        }

        engine().input().queuePointerUp(playPoint());
        // Ten frames of gravity take about 1.64 off the climb of 3, leaving about 1.37. The bound
        // below asks for the loss of eight frames, about 1.69, which leaves room for how physics
        // steps fall within frames.
        for (int i = 0; i < 10; ++i) {
            step();
            flapFrames += body().velocity() == engine::Vec2{3.f, 3.f};
        }
        EXPECT_EQ(flapFrames, frames) << "no flap after the release";
        // Gravity bends the path down; the horizontal speed stays.
        EXPECT_LT(body().velocity().y, 3.f - 9.81f * 8.f / 60.f);
        EXPECT_NEAR(body().velocity().x, 3.f, 1e-4f);
    }
}

TEST_F(FlapwingTest, AnimationStepsAtMostOneFramePerRenderedFrame) {
    struct Case {
        double dt;
        int frames;
        int expectedCount;
        float expectedTimer;
    };
    // 10 animation frames a second: a 0.25 s frame carries 0.15 s of backlog each time.
    const Case cases[] = {{0.25, 1, 1, 0.15f},
                          {0.25, 2, 2, 0.30f},
                          {0.25, 4, 4, 0.60f},
                          {0.25, 5, 5, 0.75f},
                          {0.05, 20, 10, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.dt << " s");
        load();
        pressStart();
        // Playing without the first tap keeps the bird resting where it is.
        gm().GameState(Bird_GameState::GAMESTATE_PLAYING);
        auto& b = *bird().getComponent<Bird_Bird>();
        ASSERT_EQ(b.frameCount, 0);
        step(c.frames, c.dt);
        EXPECT_EQ(b.frameCount, c.expectedCount);
        // The timer keeps the time not yet turned into steps: four frames of 0.25 s are 1 s, less
        // four steps of 0.1 s, which leaves 0.6.
        EXPECT_NEAR(b.timer, c.expectedTimer, 1e-4f);
        const auto& material = bird().getComponent<engine::SpriteRenderer>()->material;
        // The texture offset cycles through three columns: after 4 steps it is at column 1, after
        // 5 at column 2, and after 10 at column 1 again.
        EXPECT_NEAR(material->mainTextureOffset.x,
                    static_cast<float>(c.expectedCount % 3) * 0.333333f, 1e-6f);
        EXPECT_EQ(material->mainTextureOffset.y, 0.f);
        EXPECT_NEAR(material->mainTextureScale.x, 1.f / 3.f, 1e-6f);
    }
}

TEST_F(FlapwingTest, AnimationRestsOutsidePlay) {
    load();
    auto& b = *bird().getComponent<Bird_Bird>();
    // Each of the three waits lasts 2.5 s in ten frames, enough for ten steps if the animation
    // were running.
    step(10, 0.25);
    pressStart();
    step(10, 0.25);
    EXPECT_EQ(b.frameCount, 0);
    gm().GameState(Bird_GameState::GAMESTATE_END);
    step(10, 0.25);
    EXPECT_EQ(b.frameCount, 0);
}

TEST_F(FlapwingTest, CameraLeadsTheBirdAndKeepsItsHeightInTheBand) {
    struct Case {
        engine::Vec3 bird;
        engine::Vec3 camera;
    };
    // The expected camera is 1.99 to the right of the bird and 1.5088 below it, with its height
    // held between -0.4 and 4.4. A bird at 4.5088 gives 3.0; one at 30 would give 28.4912 and is
    // held at 4.4. The cases at 5.9088 and 1.1088 land on the limits themselves.
    const Case cases[] = {
        {{0.f, 3.5088f, 0.f}, {1.99f, 2.0f, -10.f}},
        {{-5.f, 3.5f, 0.f}, {-3.01f, 1.9912f, -10.f}},
        {{10.f, 4.5088f, 0.f}, {11.99f, 3.0f, -10.f}},
        {{0.f, 5.9088f, 0.f}, {1.99f, 4.4f, -10.f}},
        {{0.f, 30.f, 0.f}, {1.99f, 4.4f, -10.f}},
        {{0.f, 1.1088f, 0.f}, {1.99f, -0.4f, -10.f}},
        {{0.f, -8.f, 0.f}, {1.99f, -0.4f, -10.f}},
        {{0.f, 1.2088f, 0.f}, {1.99f, -0.3f, -10.f}},
    };
    load();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getComponent<Bird_FollowBird>(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bird at " << c.bird.x << ", " << c.bird.y);
        bird().transform().setPosition(c.bird);
        step();
        const engine::Vec3 p = camera->transform().position();
        EXPECT_NEAR(p.x, c.camera.x, 1e-4f);
        EXPECT_NEAR(p.y, c.camera.y, 1e-4f);
        EXPECT_EQ(p.z, c.camera.z);
        // Compared exactly, so the camera in the scene must take its height from this same
        // calculation without further change.
        EXPECT_EQ(Bird_FollowBird::CameraPosition(c.bird).y, p.y);
    }
}

}  // namespace
}  // namespace bird_test
