// The game manager: fall time by score, what counts when, the start routine, the reload, and its
// registrations on the event bus across reloads.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "frame/event_center.h"
#include "frame/pano_game_base.h"
#include "games/skyhop/skyhop_platform_spawner.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

// Reads the HUD back by object name, so the tests compare what a player would see as well as the
// manager's fields.
class SkyhopManagerTest : public SkyhopTest {
protected:
    // A name that is not found yields "<missing>", so the comparison fails with a readable value
    // instead of dereferencing null. An object that is found must carry a Text.
    std::string hudText(const char* name) {
        engine::GameObject* o = engine().findByName(name);
        return o ? o->getComponent<engine::Text>()->text() : std::string("<missing>");
    }
};

// Pins the band edges of the fall time. Each row sets its own score and fall time, so no row
// depends on the one before.
TEST_F(SkyhopManagerTest, FallTimeFollowsTheScoreAfterEachPoint) {
    struct Case {
        int score;     // reached by the point
        float before;  // FallTime before it
        float after;
    };
    // Scores 500 and 5000 lie between bands and leave the value as it was: 500 keeps both 6 and 7,
    // while 499 turns 7 into 6 and 501 turns 6 into 5. From 5001 on the value rests at 0.5.
    const Case cases[] = {
        {1, 7.f, 6.f},     {499, 7.f, 6.f},    {500, 6.f, 6.f},  {500, 7.f, 7.f},
        {501, 6.f, 5.f},   {1000, 5.f, 5.f},   {1001, 5.f, 4.f}, {2001, 4.f, 3.f},
        {3001, 3.f, 2.f},  {4001, 2.f, 1.f},   {5000, 1.f, 1.f}, {5000, 0.5f, 0.5f},
        {5001, 1.f, 0.5f}, {9999, 0.5f, 0.5f},
    };
    load();
    pressStart();
    for (const Case& c : cases) {
        // One below the target, because the broadcast adds the point itself: for the row 500 the
        // score goes in as 499.
        gm().GameScore = c.score - 1;
        gm().FallTime = c.before;
        EventCenter::Broadcast(EventDefine::Show_Skyhop_AddScore);
        EXPECT_EQ(gm().GameScore, c.score);
        EXPECT_FLOAT_EQ(gm().FallTime, c.after) << "score " << c.score << " from " << c.before;
        EXPECT_EQ(hudText("Text_Score"), std::to_string(c.score));
    }
}

// A point or diamond needs started set and both over and paused clear; each of the three flags has
// a row in which it alone blocks the count.
TEST_F(SkyhopManagerTest, PointsAndDiamondsCountOnlyWhileTheGameRuns) {
    struct Case {
        const char* state;
        bool started, over, paused;
        bool counts;
    };
    const Case cases[] = {
        {"before the start", false, false, false, false},
        {"running", true, false, false, true},
        {"after a death", true, true, false, false},
        {"paused", true, false, true, false},
    };
    load();
    for (const Case& c : cases) {
        // The flags are written directly instead of pressing start, which lets one loaded scene
        // pass through all four states.
        gm().IsGameStarted = c.started;
        gm().IsGameOver = c.over;
        gm().IsPause = c.paused;
        gm().GameScore = 3;
        gm().GameDiamond = 2;
        EventCenter::Broadcast(EventDefine::Show_Skyhop_AddScore);
        EventCenter::Broadcast(EventDefine::Show_Skyhop_AddDiamond);
        EXPECT_EQ(gm().GameScore, c.counts ? 4 : 3) << c.state;
        EXPECT_EQ(gm().GameDiamond, c.counts ? 3 : 2) << c.state;
        // The labels are compared just for the counted row. The counters are reset by plain
        // assignment, so elsewhere a label need not match them.
        if (c.counts) {
            EXPECT_EQ(hudText("Text_Score"), "4");
            EXPECT_EQ(hudText("Text_Level"), "3");  // row 2 is the diamonds' row here
        }
    }
}

TEST_F(SkyhopManagerTest, StartRoutineShowsZeroAndPutsOneOfTheFirstEightSkinsOnThePlayer) {
    load();
    step(2);
    Skyhop_ManagerVars& vars = *Skyhop_ManagerVars::Instance().get();
    // Guards the begin() + 8 below, which would be undefined on a shorter list.
    ASSERT_GE(vars.skinBGSpriteList.size(), 8u);
    auto* renderer = player()->getComponent<engine::SpriteRenderer>();
    // The stored skin ("Skyhop_Player", absent here: 0) is shown until the game starts.
    EXPECT_EQ(renderer->sprite, vars.skinBGSpriteList[0]);
    EXPECT_EQ(renderer->sortingLayerName(), "Player");
    EXPECT_FALSE(gm().IsGameStarted);

    // Spoils the score label first, so the "0" expected at the end has to come from Init().
    gm().FGUI->SetValueText(1, "x");
    std::set<const engine::Sprite*> seen;
    // With even picks, 40 draws showing four skins or fewer has a chance below 70 * 0.5^40, so
    // more than four distinct ones is a steady expectation.
    for (int i = 0; i < 40; ++i) {
        gm().Init();
        const auto first8 = vars.skinBGSpriteList.begin() + 8;
        // std::find returns first8 when the sprite is not among the first eight, so a skin from
        // further down the list fails here.
        ASSERT_NE(std::find(vars.skinBGSpriteList.begin(), first8, renderer->sprite), first8);
        seen.insert(renderer->sprite.get());
    }
    EXPECT_GT(seen.size(), 4u);
    EXPECT_TRUE(gm().IsGameStarted);
    EXPECT_EQ(hudText("Text_Score"), "0");
}

TEST_F(SkyhopManagerTest, HudRowsAndStartPanelCarryTheGamesTitles) {
    load();
    step(2);
    // Each row has its own child called "Text_Title", so the search starts from the row; a row
    // that cannot be found by name reads as "<hidden>", as expected of "PassScore".
    const auto title = [&](const char* row) {
        engine::GameObject* o = engine().findByName(row);
        return o ? o->find("Text_Title")->getComponent<engine::Text>()->text()
                 : std::string("<hidden>");
    };
    EXPECT_EQ(title("Time"), "时间");
    EXPECT_EQ(title("Score"), "得分");
    EXPECT_EQ(title("Level"), "钻石");
    EXPECT_EQ(title("PassScore"), "<hidden>");
    EXPECT_EQ(hudText("Image_Title"), "跳跳平台");
}

TEST_F(SkyhopManagerTest, ReloadLeavesExactlyOneSetOfListeners) {
    load();
    for (int reload = 0; reload < 3; ++reload) {
        // Taken anew in each pass, this handle can still be asked whether its manager is destroyed
        // once the scene is gone.
        const engine::Ref<Skyhop_GameManager> old(&gm());
        // Called directly, this reloads the scene by the next frame without a death having to be
        // played out.
        gm().DealyShowGameOverPanel();
        step();
        ASSERT_TRUE(old.destroyed()) << "reload " << reload;
        ASSERT_NE(Skyhop_GameManager::Instance().get(), nullptr) << "reload " << reload;
    }
    // The reloaded scene is waiting for its start again, and a point before that would not count.
    pressStart();
    // One broadcast, one point: no listener of an old scene is called.
    EventCenter::Broadcast(EventDefine::Show_Skyhop_AddScore);
    EXPECT_EQ(gm().GameScore, 1);

    // The live scene's own registrations are all that is left: taking them away leaves no
    // listener under any of the game's events.
    auto* spawner = engine().findObjectOfType<Skyhop_PlatFormSpawner>();
    // The spawner is bound into a callback below, so it must exist.
    ASSERT_NE(spawner, nullptr);
    struct Registration {
        EventDefine event;
        CallBack<> callback;
    };
    // These callbacks are built afresh, so removal has to match them by object and method. A
    // registration left by a destroyed manager would not match and would keep its event
    // registered.
    const Registration live[] = {
        {EventDefine::Show_Skyhop_AddScore, CallBack<>(&gm(), &Skyhop_GameManager::AddGameScore)},
        {EventDefine::Show_Skyhop_AddDiamond,
         CallBack<>(&gm(), &Skyhop_GameManager::AddGameDiamond)},
        {EventDefine::Show_Skyhop_PlayerMove, CallBack<>(&gm(), &Skyhop_GameManager::PlayerMove)},
        {EventDefine::Show_Skyhop_DecidePath,
         CallBack<>(spawner, &Skyhop_PlatFormSpawner::DecidePath)},
    };
    for (const Registration& r : live) {
        ASSERT_TRUE(EventCenter::IsRegistered(r.event)) << EventDefineName(r.event);
        EventCenter::RemoveListener(r.event, r.callback);
        EXPECT_FALSE(EventCenter::IsRegistered(r.event)) << EventDefineName(r.event);
        // Puts the listener back, so the scene is torn down with the registrations it made.
        EventCenter::AddListener(r.event, r.callback);
    }
}

TEST_F(SkyhopManagerTest, LeavingTheSceneRemovesEveryListener) {
    load();
    // The fixture's load() does not fit here, since it also asserts that a Skyhop_GameManager is
    // alive.
    engine().loadSceneAsync("Main", false);
    step();
    ASSERT_EQ(engine().activeSceneName(), "Main");
    for (EventDefine e : {EventDefine::Show_Skyhop_AddScore, EventDefine::Show_Skyhop_AddDiamond,
                          EventDefine::Show_Skyhop_PlayerMove, EventDefine::Show_Skyhop_DecidePath})
        EXPECT_FALSE(EventCenter::IsRegistered(e)) << EventDefineName(e);
}

TEST_F(SkyhopManagerTest, SharedVariablesMoveOutOfSightAndPutDiamondsOnThePickUpLayer) {
    load();
    const Skyhop_ManagerVars& vars = *Skyhop_ManagerVars::Instance().get();
    EXPECT_EQ(vars.transform().position(), (engine::Vec3{0.f, -1000.f, 0.f}));
    EXPECT_EQ(vars.DiamondPre->getComponent<engine::SpriteRenderer>()->sortingLayerName(),
              "PickUp");
    EXPECT_GE(vars.platformThemeSpriteList.size(), 3u);
    // The braced list copies the three groups, which is enough for checking sizes.
    for (const auto& group :
         {vars.commonPlatformGrop, vars.grassPlatformGrop, vars.winterPlatformGrop})
        EXPECT_GE(group.size(), 2u);
}

}  // namespace
}  // namespace skyhop_test
