// The shared game frame as the scene files build it: the framework finds every widget it looks
// for, the layout fits wide and 4:3 screens, the widgets answer taps, tips rise on screen, and
// every picture a scene names exists.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/tip_perfab_manager.h"
#include "host/scene_fixture.h"

namespace {

using host_test::SceneTest;

// Edges may stick out by half a pixel, which absorbs float rounding in scaled layouts: against an
// outer edge at 0, an inner x of -0.4 passes and -0.6 fails. Equal rectangles count as inside each
// other.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

// The order matters: the index into this table is also the index into the HUD's ShowTitleName and
// SetTextName, and index 0 is the row expected to be visible. Each name is also the object's name
// under LeftControl.
constexpr const char* kRows[] = {"Time", "Score", "Level", "PassScore", "NextLevel"};
// Listed in their order along the column, since the layout test checks each button for overlap
// only against the one before it.
constexpr const char* kButtons[] = {"Button_Refresh", "Button_SetMain", "Button_Music"};

class GameFrame : public SceneTest {};

TEST_F(GameFrame, TheFrameworkFindsEveryWidget) {
    play("RasterPreview");
    // One frame more, so that the HUD has had its chance to look up its widgets before they are
    // read.
    step();
    auto* hud = engine().findObjectOfType<Pano_GameBase>();
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < Pano_GameBase::kRows; ++i) {
        SCOPED_TRACE(kRows[i]);
        EXPECT_NE(hud->ShowTitleName.at(static_cast<size_t>(i)).get(), nullptr);
        EXPECT_NE(hud->SetTextName.at(static_cast<size_t>(i)).get(), nullptr);
        // RasterPreview shows the time row only.
        EXPECT_EQ(
            find(std::string("Canvas_HUD/Pano_GameBase/LeftControl/") + kRows[i])->activeSelf(),
            i == 0);
    }
    EXPECT_EQ(hud->ShowTitleName[0]->text(), "时间");
    EXPECT_TRUE(hud->Button_Refresh && hud->Button_SetMain && hud->Button_Music);
    // An assertion rather than an expectation, because the next two lines go through the pointer.
    ASSERT_TRUE(hud->audioSource);
    EXPECT_TRUE(hud->audioSource->loop);
    EXPECT_TRUE(hud->audioSource->isPlaying());

    auto* panel = engine().findObjectOfType<Pano_MainBase>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Image_Title);
    EXPECT_EQ(panel->Image_Title->text(), "光栅预览");
    EXPECT_TRUE(panel->btu_StartGame);
    EXPECT_FALSE(find("Canvas_Panel/Pano_MainBase/MainPanelSet/ChooseManager")->activeSelf());

    auto* tips = engine().findObjectOfType<TipPerfabManager>();
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(tips->TipPerfab);
    EXPECT_NE(tips->TipPerfab->findChild("Text"), nullptr);
}

struct Screen {
    int width, height;
    // GoogleTest finds this by argument-dependent lookup and prints a failing parameter as
    // 1280x720 instead of raw bytes.
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

// SceneTest already brings in the GoogleTest fixture base, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class FrameLayout : public SceneTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(FrameLayout, FitsTheScreenWithoutOverlaps) {
    const Screen s = GetParam();
    // The module has to exist at this size before the scene is played, as every rectangle below is
    // in pixels of this screen.
    make(s.width, s.height, false);
    play("RasterPreview");
    const engine::Rect screen{0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height)};

    const std::string hud = "Canvas_HUD/Pano_GameBase/";
    const engine::Rect left = screenRect(hud + "LeftControl");
    const engine::Rect right = screenRect(hud + "RightControl");
    EXPECT_TRUE(inside(left, screen));
    EXPECT_TRUE(inside(right, screen));
    EXPECT_FALSE(left.overlaps(right));
    // Top left and top right, as a player expects the HUD.
    EXPECT_LT(left.x, screen.w * 0.1f);
    // y grows upwards here, so the top of the screen is the large end. At 1280x720 the left column
    // must start before x = 128 and reach above y = 648, and the right one must reach past x =
    // 1152.
    EXPECT_GT(left.yMax(), screen.h * 0.9f);
    EXPECT_GT(right.xMax(), screen.w * 0.9f);
    EXPECT_GT(right.yMax(), screen.h * 0.9f);
    for (const char* row : kRows)
        EXPECT_TRUE(inside(screenRect(hud + "LeftControl/" + row), left)) << row;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const engine::Rect b = screenRect(hud + "RightControl/" + kButtons[i]);
        EXPECT_TRUE(inside(b, right)) << kButtons[i];
        // In screen pixels, so the smallest screen decides: at 640x360 a button must be at least a
        // tenth of the screen's height wide.
        EXPECT_GE(b.w, 36.f) << "big enough to hit with a finger";
        if (i > 0) {
            EXPECT_FALSE(b.overlaps(screenRect(hud + "RightControl/" + kButtons[i - 1])));
        }
    }

    const engine::Rect panel = screenRect("Canvas_Panel/Pano_MainBase/MainPanelSet");
    EXPECT_TRUE(inside(panel, screen));
    EXPECT_FALSE(panel.overlaps(left));
    EXPECT_FALSE(panel.overlaps(right));
    EXPECT_TRUE(
        inside(screenRect("Canvas_Panel/Pano_MainBase/MainPanelSet/Button_StartGame"), panel));
    EXPECT_TRUE(inside(screenRect("Canvas_Panel/Pano_MainBase/MainPanelSet/Image_Title"), panel));
    // The raster covers the whole screen.
    EXPECT_TRUE(inside(screen, screenRect("Canvas_BG/BG")));
}

// The shapes run from 5:4 (1280x1024) through 4:3 and 16:9 to 20:9 (2400x1080), so both a narrow
// and a very wide layout are held to the same rules.
INSTANTIATE_TEST_SUITE_P(Screens, FrameLayout,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{1024, 768},
                                           Screen{2048, 1536}, Screen{800, 600}, Screen{1280, 1024},
                                           Screen{2400, 1080}, Screen{640, 360}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, hence the plain x between the numbers.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(GameFrame, StartButtonOnlyShrinksThePanel) {
    // Capturing starts before the scene is played, so an exception logged while it loads fails the
    // test as well.
    engine::LogCapture log;
    play("RasterPreview");
    tap("Canvas_Panel/Pano_MainBase/MainPanelSet/Button_StartGame");
    seconds(0.6);
    // The comparison is exact: the shrink has to finish on zero within 0.6 seconds, not merely
    // come close to it.
    EXPECT_EQ(find("Canvas_Panel/Pano_MainBase")->transform().localScale(),
              (engine::Vec3{0.f, 0.f, 0.f}));
    EXPECT_EQ(module_->activeScene(), "RasterPreview");
    EXPECT_FALSE(log.contains("exception"));
}

TEST_F(GameFrame, HudButtonsAnswerTaps) {
    struct Case {
        const char* button;
        const char* logLine;
        bool isMainAfter;
        bool reloads;
    };
    for (const Case& c : {Case{"Button_Refresh", "刷新按钮", false, true},
                          Case{"Button_SetMain", "主界面", true, true},
                          Case{"Button_Music", nullptr, true, false}}) {
        SCOPED_TRACE(c.button);
        // A new module for each button, because a tap may replace the scene and the next case must
        // not start from what it left.
        make(1280, 720, false);
        play("RasterPreview");
        step();
        // Starts only after the scene is up, so the expected line must come from the tap and not
        // from loading.
        engine::LogCapture log;
        // The id is kept instead of a pointer, because a reload replaces the HUD object and a
        // pointer to the old one would dangle. A different id afterwards means a reload; the music
        // button must leave it unchanged.
        const int32_t hudBefore =
            engine().findObjectOfType<Pano_GameBase>()->gameObject().instanceId();
        tap(std::string("Canvas_HUD/Pano_GameBase/RightControl/") + c.button);
        step(2);
        if (c.logLine) {
            EXPECT_TRUE(log.has(c.logLine));
        }
        EXPECT_EQ(Pano_GameBase::IsMain, c.isMainAfter);
        EXPECT_EQ(
            engine().findObjectOfType<Pano_GameBase>()->gameObject().instanceId() != hudBefore,
            c.reloads);
    }
}

TEST_F(GameFrame, TipsRiseOnScreenAndGoBackToThePool) {
    // A 1000-pixel-high window: a tip rises a quarter of it, 250 pixels.
    make(1280, 1000, false);
    play("RasterPreview");
    auto* tips = engine().findObjectOfType<TipPerfabManager>();
    tips->TipError("加油");
    step();
    ASSERT_EQ(tips->TipPerfabOjb.size(), 1u);
    // Still read after the tip has gone: a finished tip is switched off and kept in the pool, not
    // destroyed.
    engine::GameObject* tip = tips->TipPerfabOjb[0].get();
    auto* rect = tip->getComponent<engine::RectTransform>();
    // Taken one frame after the tip was made, so a little of the rise may already be over. That is
    // why 240 is enough below, while 251 leaves one pixel above the full 250.
    const float startY = rect->screenRect().center().y;
    EXPECT_EQ(tip->findChild("Text")->getComponent<engine::Text>()->text(), "加油");
    seconds(1.1);
    const float risen = rect->screenRect().center().y - startY;
    EXPECT_GT(risen, 240.f);
    EXPECT_LE(risen, 251.f);
    // About 1.3 seconds after its start the tip must be inactive, ready to be used again.
    seconds(0.2);
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(GameFrame, EveryPictureTheScenesNameExists) {
    // Plain colour rectangles, and the raster images that the raster background fills itself.
    const std::set<std::string> plain = {"Canvas_BG/BG", "Canvas_BG/BG/Spiral",
                                         "Canvas_Panel/Pano_MainBase", "Canvas_MainBG/Sky",
                                         "Canvas_MainBG/Haze", "Canvas_Tip/Notice_GameEnd"};
    for (const char* scene : {"Main", "RasterPreview"}) {
        SCOPED_TRACE(scene);
        if (std::string(scene) == "Main") {
            step();
        } else {
            play(scene);
        }
        int checked = 0;
        for (engine::Scene* s : engine().loadedScenes()) {
            for (const auto& root : s->roots()) {
                for (engine::Image* image : root->getComponentsInChildren<engine::Image>(true)) {
                    std::string path;
                    // Builds the path from the leaf up, putting each parent in front: an image on
                    // BG gives "BG", then "Canvas_BG/BG". The full path is what the exceptions are
                    // matched by, so an object of the same name elsewhere is still checked.
                    for (engine::GameObject* o = &image->gameObject(); o; o = o->parent())
                        path = path.empty() ? o->name() : o->name() + "/" + path;
                    if (plain.count(path)) continue;
                    EXPECT_TRUE(image->sprite) << path;
                    ++checked;
                }
            }
        }
        // Without this, a scene in which no image was found would pass with nothing checked.
        EXPECT_GE(checked, 1);
    }
}

}  // namespace
