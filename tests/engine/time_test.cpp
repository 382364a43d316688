// Timed routines, delayed and by-name calls, tweens and the follow function.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/time/smooth_damp.h"

using namespace engine;

namespace {

// Steps an Engine by hand with fixed time steps, so that the frame on which something happens can
// be worked out and checked. The TimeTest fixture loads a scene with one Waiter, whose counters
// show how often its routines and methods ran. Calls by name reach it through the table filled in
// registerCalls. The later tests need no Waiter: they check smoothDamp, Random and the input queue
// by themselves.
class Waiter : public Component {
public:
    int steps = 0;
    uint64_t resumedFrame = 0;
    Routine waitHalf() {
        ++steps;
        co_await waitSeconds(0.5);
        ++steps;
        resumedFrame = Engine::current().frameCount();
    }
    // Has no end of its own; it runs until it is stopped from outside or its object goes.
    Routine everyFrame() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
    int called = 0;
    std::string lastArg;
    void ping() { ++called; }
    void withArg(std::string_view a) { lastArg = a; }
    // The strings here are the names that the tests pass to sendMessage, invoke, startRoutine and
    // the host queue. A coroutine is entered with routine, a plain method with method.
    static void registerCalls(CallTable& t) {
        t.method("ping", &Waiter::ping);
        t.method("withArg", &Waiter::withArg);
        t.routine("waitHalf", &Waiter::waitHalf);
    }
};

struct TimeTest : ::testing::Test {
    // Loading is asynchronous, so the engine is stepped before the waiter is looked up. A failed
    // ASSERT in SetUp keeps the test body from running with a null waiter.
    void SetUp() override {
        engine.sceneRegistry().add("S", [](Scene& s) { s.createObject("W").addComponent<Waiter>(); });
        engine.loadSceneAsync("S", false);
        engine.step(0.1);
        engine.step(0.1);
        waiter = engine.findObjectOfType<Waiter>();
        ASSERT_NE(waiter, nullptr);
    }
    Engine engine;
    Waiter* waiter = nullptr;
};

}  // namespace

TEST_F(TimeTest, FirstStepRunsAtOnceAndAHalfSecondWaitResumesOnTheFifthFrame) {
    uint64_t startFrame = engine.frameCount();
    // Starting runs the routine up to its first co_await. Steps of 0.1 s then add up to 0.4 s
    // after four frames and reach 0.5 s on the fifth.
    waiter->startRoutine(waiter->waitHalf());
    EXPECT_EQ(waiter->steps, 1);
    for (int i = 1; i <= 4; ++i) {
        engine.step(0.1);
        EXPECT_EQ(waiter->steps, 1) << "frame " << i;
    }
    engine.step(0.1);
    EXPECT_EQ(waiter->steps, 2);
    EXPECT_EQ(waiter->resumedFrame, startFrame + 5);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(TimeTest, RoutinesStopOneByOneAllAtOnceAndWithTheirObject) {
    RoutineId a = waiter->startRoutine(waiter->everyFrame());
    waiter->startRoutine(waiter->everyFrame());
    // Both routines ran once on starting, giving 2. A frame with both adds 2, giving 4; a frame
    // after one is stopped adds 1, giving 5.
    EXPECT_EQ(waiter->steps, 2);
    engine.step(0.1);
    EXPECT_EQ(waiter->steps, 4);
    waiter->stopRoutine(a);
    engine.step(0.1);
    EXPECT_EQ(waiter->steps, 5);
    waiter->stopAllRoutines();
    engine.step(0.1);
    EXPECT_EQ(waiter->steps, 5);

    waiter->startRoutine(waiter->everyFrame());
    // The start raises steps from 5 to 6. Switching the object back on does not revive the
    // routine, so the next frame leaves 6.
    waiter->gameObject().setActive(false);  // deactivation stops them
    waiter->gameObject().setActive(true);
    engine.step(0.1);
    EXPECT_EQ(waiter->steps, 6);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);

    waiter->startRoutine(waiter->everyFrame());
    engine.destroy(waiter->gameObject());
    engine.step(0.1);
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(TimeTest, CallsByNameAndDelayedCalls) {
    EXPECT_TRUE(engine.sendMessage(waiter->gameObject(), "ping"));
    EXPECT_TRUE(engine.sendMessage(waiter->gameObject(), "withArg", "{\"a\":1}"));
    EXPECT_FALSE(engine.sendMessage(waiter->gameObject(), "nothing"));
    EXPECT_EQ(waiter->called, 1);
    EXPECT_EQ(waiter->lastArg, "{\"a\":1}");
    EXPECT_TRUE(waiter->startRoutine("waitHalf"));
    EXPECT_EQ(waiter->steps, 1);

    // 0.3 s is not reached after two steps of 0.1 s, but is on the third.
    waiter->invoke("ping", 0.3f);
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(waiter->called, 1);
    engine.step(0.1);
    EXPECT_EQ(waiter->called, 2);
}

TEST_F(TimeTest, HostCallsAreQueuedAndDeliveredNextFrameInOrder) {
    // Posting just queues the call, so lastArg is still empty until the step. That "second" is
    // what remains shows the order of delivery.
    engine.host().post({"W", "withArg", "first"});
    engine.host().post({"W", "withArg", "second"});
    EXPECT_EQ(waiter->lastArg, "");
    engine.step(0.1);
    EXPECT_EQ(waiter->lastArg, "second");
    LogCapture capture;
    engine.host().post({"Nobody", "ping", ""});
    engine.step(0.1);
    EXPECT_TRUE(capture.contains("Nobody"));
}

TEST_F(TimeTest, TweensReachTheirEndValueCompleteOnceLoopAndDieWithTheTarget) {
    Transform& t = waiter->transform();
    int completed = 0;
    // No ease is set, so the default applies: 1 - (1 - 0.5)² = 0.75, and 3 * 0.75 = 2.25.
    engine.tweens().moveX(t, 3.f, 0.5f).onComplete([&] { ++completed; });
    engine.tweens().scale(t, {0, 0, 0}, 0.5f);
    engine.step(0.25);
    // Ease-out quadratic: at half the time 3/4 of the way.
    EXPECT_NEAR(t.position().x, 2.25f, 1e-4);
    // This brings the total to 1 s, twice the tween's length, so a second completion would show.
    for (int i = 0; i < 3; ++i) engine.step(0.25);
    EXPECT_FLOAT_EQ(t.position().x, 3.f);
    EXPECT_EQ(t.localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(completed, 1);

    t.setLocalPosition({0, 0, 0});
    auto loop = engine.tweens().localMoveY(t, 1.f, 1.f);
    loop.setEase(Ease::Linear).setLoops(-1);
    for (int i = 0; i < 5; ++i) engine.step(0.3);  // 1.5 s: halfway through the second loop
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4);
    EXPECT_TRUE(loop.active());
    engine.destroy(waiter->gameObject());
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_FALSE(loop.active());
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TimeTest, OfTwoTweensOnOneValueTheNewerHasTheLastWordWhateverSlotItTook) {
    Transform& t = waiter->transform();
    // Fill and free a few slots, so that the next tweens take freed slots out of order.
    std::vector<TweenHandle> early;
    // These last 10 s and work on y, so they hold their slots without touching the x that is
    // checked.
    for (int i = 0; i < 4; ++i) early.push_back(engine.tweens().moveY(t, 0.f, 10.f));
    early[2].kill();
    engine.tweens().moveX(t, 1.f, 1.f);  // the older: takes slot 2
    early[0].kill();
    engine.tweens().moveX(t, -1.f, 1.f).setEase(Ease::Linear);  // the newer: takes slot 0
    engine.step(0.25);
    // Linear from 0 to -1 gives -0.25 after a quarter second. Had the older tween written last, x
    // would be 1 - 0.75² = 0.4375.
    EXPECT_NEAR(t.position().x, -0.25f, 1e-4) << "the older tween wrote last";
}

TEST(SmoothDampTest, FollowsTheFormulaAndNeverOvershoots) {
    float v = 0.f;
    float out = smoothDamp(0.f, 10.f, v, 0.05f, 0.02f);
    // w = 40, x = 0.8, e = 1 / (1 + 0.8 + 0.3072 + 0.12032)
    float e = 1.f / (1.f + 0.8f + 0.48f * 0.64f + 0.235f * 0.512f);
    // k = -400 * 0.02 = -8, so the result is 10 - 18 * 0.44893 = 1.919 and the velocity 320 *
    // 0.44893 = 143.66.
    float k = (0.f + 40.f * -10.f) * 0.02f;
    EXPECT_NEAR(out, 10.f + (-10.f + k) * e, 1e-4);
    EXPECT_NEAR(v, (0.f - 40.f * k) * e, 1e-3);
    for (int i = 0; i < 200; ++i) {
        // The velocity v is both input and output; it carries the motion from one call to the
        // next.
        out = smoothDamp(out, 10.f, v, 0.05f, 0.02f);
        EXPECT_LE(out, 10.f);
    }
    EXPECT_FLOAT_EQ(out, 10.f);
    float v2 = 0.f;
    EXPECT_GT(smoothDamp(0.f, 1.f, v2, 0.f, 0.02f), 0.f);  // smooth time below 0.0001 is raised
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndRealRangesIncludeBoth) {
    Random r(12345);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        float f = r.range(1.2f, 1.7f);
        ASSERT_GE(f, 1.2f);
        ASSERT_LE(f, 1.7f);
        sawLow |= v == 0;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next());
}

TEST(InputTest, ATapQueuedInOneFrameIsHeldForOneFrame) {
    Engine engine;
    engine.input().queuePointerDown({10, 20});
    engine.input().queuePointerUp({10, 20});
    engine.step(0.1);
    // Both events arrived before the step, yet the release is put off to the next frame; otherwise
    // code that polls pointerHeld would miss the tap.
    EXPECT_TRUE(engine.input().pointerDown());
    EXPECT_TRUE(engine.input().pointerHeld());
    EXPECT_FALSE(engine.input().pointerUp());
    EXPECT_EQ(engine.input().pointerPosition(), (Vec2{10, 20}));
    engine.step(0.1);
    EXPECT_FALSE(engine.input().pointerDown());
    EXPECT_FALSE(engine.input().pointerHeld());
    EXPECT_TRUE(engine.input().pointerUp());
    engine.input().queueKeyDown(1);
    engine.step(0.1);
    EXPECT_TRUE(engine.input().keyDown(1));
    EXPECT_FALSE(engine.input().keyDown(2));
    engine.step(0.1);
    EXPECT_FALSE(engine.input().keyDown(1));

    ScriptedInput script;
    uint64_t next = engine.frameCount() + 1;
    // Held on frames next, next + 1 and next + 2, and released on next + 3: three frames.
    script.pressAt(next, {5, 5}).releaseAt(next + 3, {5, 5});
    engine.input().setSource(&script);
    int held = 0;
    for (int i = 0; i < 6; ++i) {
        engine.step(0.1);
        held += engine.input().pointerHeld();
    }
    EXPECT_EQ(held, 3);
    // The script is destroyed before the engine, so the engine must let go of it first.
    engine.input().setSource(nullptr);
}
