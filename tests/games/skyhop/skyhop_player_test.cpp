// The player as a player meets it: hops by screen half, scoring by the downward ray, the deaths
// and the reload that follows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "frame/event_center.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

class SkyhopPlayerTest : public SkyhopTest {
protected:
    /// Loads, starts and lets the player land on the first platform.
    void startGame() {
        load();
        pressStart();
        ASSERT_TRUE(settle());
    }
    /// Hops along the path until the player stands on a platform made from a template whose name
    /// starts with `kind`; false if none comes within `hops` hops.
    bool hopUntilOn(const std::string& kind, int hops) {
        for (int i = 0; i < hops; ++i) {
            const int side = sideOfNextPlatform();
            if (side == 0) return false;
            tapSide(side);
            if (!settle() || gm().IsGameOver) return false;
            engine::GameObject* under = controller().lastPlatform();
            if (under && under->name().rfind(kind, 0) == 0) return true;
        }
        return false;
    }
    bool deathSoundPlays() {
        engine::GameObject* deal = engine().findByName("SoundManager")->findChild("Deal");
        return deal->getComponent<engine::AudioSource>()->isPlaying();
    }
};

/// Records the order of the player's events.
struct Journal {
    std::vector<std::string> events;
    void Move() { events.push_back("move"); }
    void Path() { events.push_back("path"); }
};

TEST_F(SkyhopPlayerTest, PressSideDecidesTheHopWithTheMiddleColumnOnTheLeft) {
    struct Case {
        float x;
        bool left;
    };
    const Case cases[] = {{540.f, true}, {540.5f, false}, {0.f, true}, {1080.f, false}};
    for (const Case& c : cases) {
        makeEngine(1081, 720);
        startGame();
        const float x0 = player()->transform().position().x;
        tapAt(c.x);
        EXPECT_TRUE(controller().jumping()) << c.x;
        EXPECT_EQ(controller().movingLeft(), c.left) << c.x;
        EXPECT_EQ(player()->transform().localScale().x, c.left ? -1.f : 1.f) << c.x;
        const float x1 = player()->transform().position().x;
        EXPECT_TRUE(c.left ? x1 < x0 : x1 > x0) << c.x << ": " << x0 << " -> " << x1;
    }
}

TEST_F(SkyhopPlayerTest, PressesBeforeTheStartDoNothing) {
    load();
    ASSERT_TRUE(settle());
    const auto before = platforms().size();
    const engine::Vec3 at = player()->transform().position();
    tapSide(-1);
    tapSide(1);
    stepSeconds(1.0);
    EXPECT_NEAR(player()->transform().position().x, at.x, 1e-3f);
    EXPECT_NEAR(player()->transform().position().y, at.y, 1e-3f);
    EXPECT_FALSE(controller().jumping());
    EXPECT_EQ(platforms().size(), before);
    EXPECT_FALSE(gm().IsPlayMove);
}

TEST_F(SkyhopPlayerTest, FirstPressAnnouncesTheMoveBeforeThePathLaterOnlyThePath) {
    startGame();
    Journal journal;
    EventCenter::AddListener(EventDefine::Show_Skyhop_PlayerMove,
                             CallBack<>(&journal, &Journal::Move));
    EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath,
                             CallBack<>(&journal, &Journal::Path));
    tapSide(sideOfNextPlatform());
    ASSERT_TRUE(settle());
    tapSide(sideOfNextPlatform());
    ASSERT_TRUE(settle());
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_PlayerMove,
                                CallBack<>(&journal, &Journal::Move));
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_DecidePath,
                                CallBack<>(&journal, &Journal::Path));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"move", "path", "path"}));
    EXPECT_TRUE(gm().IsPlayMove);
}

TEST_F(SkyhopPlayerTest, FirstPlatformGivesNoPointEachLaterOneExactlyOne) {
    startGame();
    EXPECT_EQ(gm().GameScore, 0);
    for (int hop = 1; hop <= 40; ++hop) {
        const int side = sideOfNextPlatform();
        ASSERT_NE(side, 0) << "hop " << hop;
        tapSide(side);
        ASSERT_TRUE(settle()) << "hop " << hop;
        ASSERT_FALSE(gm().IsGameOver) << "hop " << hop;
        ASSERT_EQ(gm().GameScore, hop);
        if (hop == 3) {
            // However long the player stays, the platform counts once.
            stepSeconds(2.0);
            ASSERT_EQ(gm().GameScore, hop);
        }
    }
}

TEST_F(SkyhopPlayerTest, HopIntoAGapFallsThroughEverythingAndReloadsOneSecondLater) {
    struct Case {
        bool isMain;
        bool startsByItself;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        makeEngine(1280, 720);
        Pano_GameBase::IsMain = c.isMain;
        startGame();
        const engine::Ref<Skyhop_GameManager> first(&gm());
        tapSide(-sideOfNextPlatform());
        ASSERT_TRUE(stepUntil([&] { return gm().IsGameOver; }, 1.0));
        const double died = engine().time();
        EXPECT_TRUE(deathSoundPlays());
        EXPECT_FALSE(player()->getComponent<engine::BoxCollider2D>()->enabled());
        EXPECT_EQ(player()->getComponent<engine::SpriteRenderer>()->sortingLayerID(), 0);
        EXPECT_TRUE(player()->getComponent<engine::SpriteRenderer>()->enabled());

        // The old scene's manager goes with it.
        ASSERT_TRUE(stepUntil([&] { return first.destroyed(); }, 2.0));
        EXPECT_NEAR(engine().time() - died, 1.0, 2 * kStep);
        EXPECT_EQ(engine().activeSceneName(), "Skyhop");
        EXPECT_FALSE(gm().IsGameStarted);
        stepSeconds(0.6);
        EXPECT_EQ(gm().IsGameStarted, c.startsByItself) << "IsMain " << c.isMain;
        EXPECT_EQ(Pano_GameBase::IsMain, c.isMain);
    }
}

TEST_F(SkyhopPlayerTest, HopIntoSpikesLeavesABurstWhereThePlayerVanished) {
    startGame();
    ASSERT_TRUE(hopUntilOn("SpikePlatform", 300));
    engine::GameObject* spikes = controller().lastPlatform()->findChild("Spikes");
    const int towardSpikes = spikes->transform().localPosition().x < 0.f ? -1 : 1;
    const engine::Vec2 at{towardSpikes < 0 ? 320.f : 960.f, 144.f};
    engine().input().queuePointerDown(at);
    step();
    engine().input().queuePointerUp(at);
    // A few frames into the hop its feet climb past the spikes' upper half.
    engine::Vec3 hit;
    for (int frame = 0; frame < 6 && !gm().IsGameOver; ++frame) {
        hit = player()->transform().position();
        step();
    }
    ASSERT_TRUE(gm().IsGameOver);
    EXPECT_TRUE(deathSoundPlays());
    EXPECT_FALSE(player()->getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(player()->getComponent<engine::BoxCollider2D>()->enabled());
    auto bursts = engine().findObjectsOfType<engine::ParticleBurst>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_TRUE(bursts[0]->isPlaying());
    const engine::Vec3 burst = bursts[0]->transform().position();
    EXPECT_NEAR(burst.x, hit.x, 0.02f);
    EXPECT_NEAR(burst.y, hit.y, 0.02f);
}

TEST_F(SkyhopPlayerTest, ObstaclesAreSceneryAHopOffTheirPlatformTheWrongWayFalls) {
    startGame();
    ASSERT_TRUE(hopUntilOn("CommonPlatform_", 300));
    // Its obstacle stands on either side; away from the path lies only the gap.
    tapSide(-sideOfNextPlatform());
    ASSERT_TRUE(stepUntil([&] { return gm().IsGameOver; }, 1.0));
    EXPECT_TRUE(player()->getComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(player()->getComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(SkyhopPlayerTest, FallingPlatformCarriesAStandingPlayerUntilItDropsOutOfView) {
    startGame();
    tapSide(sideOfNextPlatform());
    const double jumped = engine().time();
    ASSERT_TRUE(settle());
    // Every platform of the start falls together seven seconds after the first jump; riding one
    // down is no death while the ray still finds it.
    stepSeconds(7.5 - (engine().time() - jumped));
    EXPECT_FALSE(gm().IsGameOver);
    EXPECT_LT(body().velocity().y, -1.f);
    ASSERT_TRUE(stepUntil([&] { return gm().IsGameOver; }, 2.0));
    // Six units below the camera comes before the platform is hidden (eight seconds).
    const float below =
        player()->transform().position().y - engine::Camera::main()->transform().position().y;
    EXPECT_LT(below, -6.f);
    EXPECT_LT(engine().time() - jumped, 8.0);
    EXPECT_TRUE(player()->getComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(player()->getComponent<engine::SpriteRenderer>()->enabled());
}

}  // namespace
}  // namespace skyhop_test
