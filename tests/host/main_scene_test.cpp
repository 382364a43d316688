// The idle scene "Main": the receiver on GameRoot, the loading text, the calm picture.

#include <gtest/gtest.h>

#include "engine/render/loop_animation.h"
#include "engine/ui/text.h"
#include "frame/vanta_or_move.h"
#include "host/scene_fixture.h"

namespace {

class MainScene : public host_test::SceneTest {};

TEST_F(MainScene, EveryRootWakesAndTheReceiverPersists) {
    step();
    ASSERT_EQ(module_->activeScene(), "Main");
    engine::GameObject* root = find("GameRoot");
    ASSERT_NE(root, nullptr);
    // The receiver has to outlive Main, or the host would have nothing to address while a game
    // scene is loaded.
    EXPECT_TRUE(engine().isPersistent(*root));
    for (const char* path : {"Canvas_Main/Logo"}) {
        auto* animation = find(path)->getComponent<engine::LoopAnimation>();
        ASSERT_NE(animation, nullptr) << path;
        EXPECT_TRUE(animation->isPlaying()) << path;
    }
}

TEST_F(MainScene, LoadingTextTurnsIntoChineseOverThreeSeconds) {
    step();
    auto* text = find("Canvas_Main/LoadText")->getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Loading");
    // Halfway through, the text must be neither the start nor the end, which rules out a single
    // switch between the two.
    seconds(1.5);
    EXPECT_NE(text->text(), "Loading");
    EXPECT_NE(text->text(), VantaOrMove::kLoadingText);
    // That makes 2.85 seconds in all: the last character must be in place shortly before the three
    // seconds are up.
    seconds(1.35);
    EXPECT_EQ(text->text(), VantaOrMove::kLoadingText);
}

TEST_F(MainScene, BackInMainTheHostStillReachesGameRoot) {
    step();
    play("RasterPreview", 1);
    seconds(1.2);
    ASSERT_EQ(module_->activeScene(), "Main");
    // Main's own receiver lives beside the persistent one while Main is loaded.
    EXPECT_EQ(engine().findObjectsOfType<VantaOrMove>().size(), 2u);
    // Looked up only after the return, since the text object belongs to the newly loaded Main.
    auto* text = find("Canvas_Main/LoadText")->getComponent<engine::Text>();
    seconds(1.0);
    EXPECT_NE(text->text(), "Loading");
    // Played again while two receivers exist, the case in which a message by name could go astray.
    play("RasterPreview", 5);
}

}  // namespace
