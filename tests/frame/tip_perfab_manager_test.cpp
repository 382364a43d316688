/*
 * Checks the pool of tip objects behind TipError: when it grows, which object it reuses, how high
 * a tip rises and what happens without a template. Each test first builds its own engine and scene
 * through loadTips, then steps frames of 0.25 s and reads the manager's list.
 */
#include "frame/tip_perfab_manager.h"

#include <gtest/gtest.h>

#include "frame/frame_fixture.h"

namespace {

using frame_test::FrameTest;

class TipsTest : public FrameTest {
protected:
    // Makes a new engine on each call, so a test can try several screens in turn, each with an
    // empty pool.
    void loadTips(int screenHeight, bool fullScreen) {
        engine::EngineConfig config;
        config.screenWidth = 1080;
        config.screenHeight = screenHeight;
        config.fullScreen = fullScreen;
        makeEngine(config);
        engine().sceneRegistry().add("Tips", [](engine::Scene& s) {
            engine::GameObject& tip = s.createTemplate("Tip");
            tip.addComponent<engine::RectTransform>();
            frame_test::textChild(tip, "Text", "template");
            engine::GameObject& canvas = frame_test::makeCanvas(s);
            frame_test::uiChild(canvas, "Tips").addComponent<TipPerfabManager>().TipPerfab = &tip;
        });
        loadNow("Tips");
    }
    // Needs loadTips first: the instance is dereferenced without a check.
    TipPerfabManager& tips() { return *SceneSingleton<TipPerfabManager>::Instance(); }
    std::string tipText(size_t i) {
        return tips().TipPerfabOjb[i]->findChild("Text")->getComponent<engine::Text>()->text();
    }
};

TEST_F(TipsTest, PoolGrowsOnlyWhenEveryTipIsInUse) {
    loadTips(1000, false);
    tips().TipError("one");
    ASSERT_EQ(tips().TipPerfabOjb.size(), 1u);
    EXPECT_EQ(tips().TipPerfabOjb[0]->parent(), &tips().gameObject());
    step(2);  // 0.5 s: the first still rises
    tips().TipError("two");
    ASSERT_EQ(tips().TipPerfabOjb.size(), 2u);
    EXPECT_EQ(tipText(0), "one");
    EXPECT_EQ(tipText(1), "two");
    step(8);  // both finished
    EXPECT_FALSE(tips().TipPerfabOjb[0]->activeSelf());
    EXPECT_FALSE(tips().TipPerfabOjb[1]->activeSelf());
    // Both tips are idle but still in the list, so the first idle one is taken and the size stays
    // 2.
    tips().TipError("three");
    ASSERT_EQ(tips().TipPerfabOjb.size(), 2u);
    EXPECT_TRUE(tips().TipPerfabOjb[0]->activeSelf());
    EXPECT_FALSE(tips().TipPerfabOjb[1]->activeSelf());
    EXPECT_EQ(tipText(0), "three");
    EXPECT_EQ(tips().TipPerfabOjb[0]->transform().localPosition().y, 0.f);  // starts again from 0
}

TEST_F(TipsTest, RiseHeightFollowsTheScreen) {
    struct Case {
        int screenHeight;
        bool fullScreen;
        float rise;
    };
    // The full-screen rise is 1920 / 6 = 320; in a window it is a quarter of the height. 1001 / 4
    // = 250.25 would show an integer division, which gives 250.
    for (const Case& c : std::vector<Case>{{1920, true, 320.f}, {1000, false, 250.f}, {1001, false, 250.25f}}) {
        SCOPED_TRACE(c.screenHeight);
        loadTips(c.screenHeight, c.fullScreen);
        tips().TipError("tip");
        engine::Ref<engine::GameObject> tip = tips().TipPerfabOjb.at(0);
        float highest = 0.f;
        // Six frames cover 1.5 s, enough for the 1.2 s a tip lasts. The peak is recorded because
        // the rise is over by the time the tip is idle.
        for (int frame = 0; frame < 6 && tip->activeSelf(); ++frame) {
            step(1);
            highest = std::max(highest, tip->transform().localPosition().y);
        }
        EXPECT_FLOAT_EQ(highest, c.rise);
        EXPECT_FALSE(tip->activeSelf()) << "back in the pool after 1.2 s";
    }
}

TEST_F(TipsTest, WithoutTemplateNothingIsShown) {
    loadTips(1000, false);
    // The template is cleared after loading, so the manager itself is present and TipError must
    // return without adding an entry to the pool.
    tips().TipPerfab = nullptr;
    tips().TipError("lost");
    EXPECT_TRUE(tips().TipPerfabOjb.empty());
}

}  // namespace
