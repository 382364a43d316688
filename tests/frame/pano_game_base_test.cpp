/*
 * Runs the HUD component in a headless engine, frame by frame, and checks its rows, countdown, end
 * of run, reload buttons and music. Tests register the scenes they need, load one, then step or
 * click, and the timed expectations count the loading frame too. The remaining seconds sit in the
 * static StaticDate::time, which outlives a scene, so a test can set it before loading and read it
 * after a reload.
 */
#include "frame/pano_game_base.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "frame/frame_fixture.h"

namespace {

using frame_test::FrameTest;

class HudTest : public FrameTest {
protected:
    /// Registers "Game" with a HUD showing `rows`, and loads it.
    void loadGame(std::vector<std::string> rows = {"时间", "分数"}) {
        // The rows are captured by value because the builder can run again after loadGame has
        // returned, when a button reloads the scene.
        engine().sceneRegistry().add("Game", [rows](engine::Scene& s) {
            frame_test::makeHud(frame_test::makeCanvas(s), rows);
        });
        loadNow("Game");
    }
    // Looked up on every call, since a reload replaces the component and a kept reference would
    // dangle. Needs a loaded scene with a HUD.
    Pano_GameBase& hud() { return *engine().findObjectOfType<Pano_GameBase>(); }
    /// Presses and releases the pointer over `button`.
    void click(engine::Button& button) {
        const engine::Vec2 at = button.getComponent<engine::RectTransform>()->screenRect().center();
        engine().input().queuePointerDown(at);
        engine().input().queuePointerUp(at);
        // The two frames that process the queued events also move the countdown on by 0.5 s, which
        // timed tests must count.
        step(2);
    }
};

TEST_F(HudTest, ShowsTheRowsOfTheGameAndHidesTheRest) {
    struct Case {
        std::vector<std::string> rows;
        int shown;
    };
    for (const Case& c : std::vector<Case>{{{"时间", "分数"}, 2}, {{}, 0}, {{"a", "b", "c", "d", "e"}, 5}}) {
        SCOPED_TRACE(c.shown);
        loadGame(c.rows);
        engine::GameObject& left = hud().LeftControl->gameObject();
        for (int i = 0; i < Pano_GameBase::kRows; ++i) {
            const auto row = static_cast<size_t>(i);
            EXPECT_EQ(left.child(row)->activeSelf(), i < c.shown) << "row " << i;
            if (i < c.shown) {
                EXPECT_EQ(hud().ShowTitleName[row]->text(), c.rows[row]);
            }
        }
    }
}

TEST_F(HudTest, SetValueTextWritesOnlyRowsZeroToFour) {
    loadGame();
    engine::LogCapture log;
    for (int index : {-1, 5, 7, -30}) hud().SetValueText(index, "x");
    for (size_t row = 0; row < 5; ++row) EXPECT_EQ(hud().SetTextName[row]->text(), "editor");
    // A negative row is refused with one line naming it; rows above 4 are silently none.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"SetValueText: index -1 is out of range (0 to 4)",
                                                     "SetValueText: index -30 is out of range (0 to 4)"}));
    // Writes 0, 10, 20, 30 and 40, so a value landing in the wrong row would show.
    for (int index = 0; index < 5; ++index) hud().SetValueText(index, std::to_string(index * 10));
    for (size_t row = 0; row < 5; ++row) EXPECT_EQ(hud().SetTextName[row]->text(), std::to_string(row * 10));
}

TEST_F(HudTest, TicksComeOncePerWholeSecondCollected) {
    StaticDate::time = 100;
    engine().sceneRegistry().add("Game", peepster::builderWithRunConfig(frame_test::buildGame));
    // Not loaded through loadNow, whose 0.25 s frame would shift the tick frames listed below.
    engine().loadSceneAsync("Game", false);
    // 0.3 s frames: what a frame brings beyond the second counts toward the next tick, so the
    // ticks come at 1.2 s, 2.1 s and 3.0 s (dropping it would make them 1.2 s apart).
    std::vector<int> tickFrames;
    int last = StaticDate::time;
    for (int frame = 1; frame <= 12; ++frame) {
        step(1, 0.3);
        if (StaticDate::time != last) tickFrames.push_back(frame);
        last = StaticDate::time;
    }
    EXPECT_EQ(tickFrames, (std::vector<int>{4, 7, 10}));
    // Three ticks take 100 down to 97 seconds, shown as 1 minute 37.
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "01:37");
}

TEST_F(HudTest, TimeRowKeepsTheEditorTextUntilTheFirstTick) {
    StaticDate::time = 125;
    loadGame();
    // With the loading frame this makes 0.75 s, just short of a tick. The next frame completes the
    // second, and 125 becomes 124, or 02:04; the starting value itself is not displayed.
    step(2);
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "editor");
    step(1);
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "02:04");
}

TEST_F(HudTest, LastSecondEndsTheRunOnce) {
    frame_test::registerScenes(engine());
    StaticDate::time = 1;
    engine::LogCapture log;
    loadNow("Flapwing");
    // The loading frame and these three add up to one second, so the only second left is used up
    // on the last of them.
    step(3);
    const auto lines = log.lines();
    // Gives the position of the first match, or the line count when there is none. Both lines are
    // therefore asserted present before their order is compared.
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    ASSERT_TRUE(log.has("剩余时间为0，游戏结束"));
    ASSERT_TRUE(log.has("Button_Quit"));
    EXPECT_LT(at("剩余时间为0，游戏结束"), at("Button_Quit"));
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "00:00");
    ASSERT_EQ(engine().host().sent(), (std::vector<std::string>{"剩余时间为0，游戏结束"}));
    step();
    EXPECT_EQ(engine().activeSceneName(), "Main");
    // Two more seconds of frames, enough for a repeated ending to send a second message.
    step(8);
    EXPECT_EQ(engine().host().sent().size(), 1u);
}

TEST_F(HudTest, KeepsCountingWhileMainCannotLoad) {
    // A build without "Main": the run ends, the scene stays, and the next tick ends it again.
    StaticDate::time = 1;
    loadGame();
    // Eight frames with the loading one, or 2.0 s: the first tick reaches 0 and the second -1,
    // each sending the host a message.
    step(7);
    EXPECT_EQ(StaticDate::time, -1);
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "00:-01");
    EXPECT_EQ(engine().host().sent().size(), 2u);
}

TEST_F(HudTest, RefreshAndBackToStartReloadWithoutTouchingTheCountdown) {
    struct Case {
        const char* button;
        bool isMainBefore;
        bool isMainAfter;
        const char* logLine;
    };
    // Each case starts with IsMain opposite to the expected result, so the check fails unless the
    // button changes it.
    const std::vector<Case> cases = {
        {"Button_Refresh", true, false, "刷新按钮"},
        {"Button_SetMain", false, true, "主界面"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        loadGame();
        Pano_GameBase::IsMain = c.isMainBefore;
        StaticDate::time = 50;
        // A Ref can still be asked whether its object is gone after the reload, where a plain
        // pointer would dangle.
        engine::Ref<Pano_GameBase> before = &hud();
        engine::LogCapture log;
        engine::Button* button = c.button == std::string("Button_Refresh") ? hud().Button_Refresh.get()
                                                                            : hud().Button_SetMain.get();
        ASSERT_NE(button, nullptr);
        click(*button);
        EXPECT_TRUE(log.has(c.logLine));
        EXPECT_EQ(Pano_GameBase::IsMain, c.isMainAfter);
        step();
        EXPECT_TRUE(before.destroyed());
        EXPECT_EQ(engine().activeSceneName(), "Game");
        // Neither reload restarts the countdown: the second that began in the scene before it
        // (four frames of 0.25 s, the reload's among them) is finished in the one after.
        EXPECT_EQ(StaticDate::time, 49);
    }
}

TEST_F(HudTest, PlaysARandomBackgroundTrack) {
    loadGame();
    engine::AudioSource* source = hud().audioSource.get();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    // Only the path prefix is checked, because the track itself is picked at random.
    EXPECT_TRUE(source->clip->resourcePath().starts_with("BackgroundMusic/BGM_"));
    EXPECT_TRUE(source->isPlaying());
    // Calls the handler directly instead of clicking; the track keeps playing afterwards.
    hud().Button_MusicOnClick();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
