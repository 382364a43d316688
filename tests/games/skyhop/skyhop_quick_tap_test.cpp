// A player who taps fast: a tap every few frames, always toward the next platform of the path,
// so that each tap the game accepts starts the next hop at once, wherever the landing has got
// the player to. No such hop may die on spikes or obstacles; a hop toward the spikes, quick or
// not, still dies on them.

#include <cmath>

#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "frame/event_center.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

enum class End { Playing, Hazard, Fall, OutOfView };

const char* name(End e) {
    switch (e) {
        case End::Playing:
            return "playing";
        case End::Hazard:
            return "hazard";
        case End::Fall:
            return "fall";
        case End::OutOfView:
            return "out of view";
    }
    return "?";
}

/// Counts the hops the game accepts (each broadcasts Show_Skyhop_DecidePath).
struct HopCounter {
    int hops = 0;
    void Hop() { ++hops; }
};

class SkyhopQuickTapTest : public SkyhopTest {
protected:
    void TearDown() override {
        EventCenter::RemoveListener(EventDefine::Show_Skyhop_DecidePath,
                                    CallBack<>(&counter_, &HopCounter::Hop));
        SkyhopTest::TearDown();
    }

    /// Loads the scene with `seed`, starts and lets the player land on the first platform.
    void startGame(uint64_t seed) {
        makeEngine(1280, 720);
        engine::random().seed(seed);
        load();
        pressStart();
        ASSERT_TRUE(settle());
        EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath,
                                 CallBack<>(&counter_, &HopCounter::Hop));
        counter_.hops = 0;
    }

    /// How the game ended (or that it goes on): a hazard hides the player, a fall drops it
    /// through everything.
    End end() {
        if (!gm().IsGameOver) return End::Playing;
        if (!player()->getComponent<engine::SpriteRenderer>()->enabled()) return End::Hazard;
        if (!player()->getComponent<engine::BoxCollider2D>()->enabled()) return End::Fall;
        return End::OutOfView;
    }

    /// The side (-1, 1) of the path's platform one step up from the one at `at`; 0 if none.
    int pathSide(engine::Vec3 at) {
        const Skyhop_ManagerVars& v = *Skyhop_ManagerVars::Instance().get();
        if (platformAt({at.x - v.nextXPos, at.y + v.nextYPos, 0.f})) return -1;
        if (platformAt({at.x + v.nextXPos, at.y + v.nextYPos, 0.f})) return 1;
        return 0;
    }

    /// Presses every `rhythm` frames (each press held one frame) toward the path's next
    /// platform, as a player who follows the path with their eyes: after each hop the game
    /// takes, the next press goes toward the platform after the one that hop goes to.
    void tapAlongThePath(int rhythm, int frames) {
        const Skyhop_ManagerVars& v = *Skyhop_ManagerVars::Instance().get();
        const float w = static_cast<float>(engine().screenWidth());
        const engine::Vec2 left{w * 0.25f, static_cast<float>(engine().screenHeight()) * 0.2f};
        const engine::Vec2 right{w * 0.75f, left.y};
        engine::Vec3 heading = controller().lastPlatform()->transform().position();
        int side = pathSide(heading);
        for (int f = 0; f < frames && !gm().IsGameOver; ++f) {
            const int before = counter_.hops;
            if (f % rhythm == 0)
                engine().input().queuePointerDown(side < 0 ? left : right);
            else if (f % rhythm == 1)
                engine().input().queuePointerUp(side < 0 ? left : right);
            step();
            if (counter_.hops == before) continue;
            heading = {heading.x + static_cast<float>(side) * v.nextXPos, heading.y + v.nextYPos,
                       0.f};
            ASSERT_NE(platformAt(heading), nullptr) << "the hop left the path";
            side = pathSide(heading);
            ASSERT_NE(side, 0) << "no path beyond " << heading.x << ", " << heading.y;
        }
    }

    HopCounter counter_;
};

TEST_F(SkyhopQuickTapTest, FastTapsAlongThePathNeverMeetAHazard) {
    for (const int rhythm : {2, 4, 7, 12, 18})
        for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message()
                         << "a tap every " << rhythm << " frames, seed " << seed);
            startGame(seed);
            if (HasFatalFailure()) return;
            tapAlongThePath(rhythm, 25 * 60);
            if (HasFatalFailure()) return;
            EXPECT_NE(end(), End::Hazard) << "after " << counter_.hops << " hops";
            // Thirty taps a second never let the player stand, so nothing stops the fall speed
            // that gravity builds up under the hops, and it may drop out in the end; at human
            // rates the game simply goes on.
            if (rhythm > 2) {
                EXPECT_STREQ(name(end()), name(End::Playing)) << "after " << counter_.hops;
            }
            // Past several spike and obstacle platforms (about one platform in eight of each).
            EXPECT_GE(counter_.hops, 25);
        }
}

TEST_F(SkyhopQuickTapTest, AHopTowardTheSpikesDiesOnThemHoweverQuicklyItFollowsTheLanding) {
    // Onto a spike platform along the path, then toward its spikes: once the landing has been
    // taken (standing), and as soon as the game accepts the tap (arriving).
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "tapped at once" : "tapped standing");
        startGame(1);
        engine::GameObject* spiky = nullptr;
        for (int hop = 0; hop < 300 && !spiky; ++hop) {
            const engine::Vec3 at = controller().lastPlatform()->transform().position();
            const int side = pathSide(at);
            ASSERT_NE(side, 0);
            tapSide(side);
            ASSERT_TRUE(settle());
            ASSERT_FALSE(gm().IsGameOver);
            engine::GameObject* under = controller().lastPlatform();
            if (under->name().rfind("SpikePlatform", 0) == 0) spiky = under;
            // Stop one short, to arrive at it with a quick tap.
            const engine::Vec3 next = under->transform().position();
            const int onward = pathSide(next);
            engine::GameObject* coming =
                platformAt({next.x + 0.554f * static_cast<float>(onward), next.y + 0.645f, 0.f});
            if (quick && coming && coming->name().rfind("SpikePlatform", 0) == 0) {
                tapSide(onward);
                ASSERT_TRUE(stepUntil([&] { return !controller().jumping(); }, 1.0));
                spiky = coming;
            }
        }
        ASSERT_NE(spiky, nullptr);
        const float spikesX = spiky->findChild("Spikes")->transform().localPosition().x;
        tapSide(spikesX < 0.f ? -1 : 1);
        ASSERT_TRUE(stepUntil([&] { return gm().IsGameOver; }, 0.5));
        EXPECT_STREQ(name(end()), name(End::Hazard));
    }
}

}  // namespace
}  // namespace skyhop_test
