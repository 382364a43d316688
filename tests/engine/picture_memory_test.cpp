// What a picture keeps of its pixels while it is drawn at changing sizes: a big picture drawn at
// a new size gives up its copy at the old size at once (and looks the same when it comes back to
// it), small ones keep theirs.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using namespace render_test;

constexpr int kW = 640, kH = 480;

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

// A 640 x 480 buffer with one scene: "Big" (600 x 400, more than a small picture's worth of
// pixels) and "Small" (100 x 100), each on its own object, 100 pixels to the unit.
class PictureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets_.dir);
        writeFile(
            assets_.dir / "big.svg",
            svg(600, 400, rect(0, 0, 300, 400, "#ff0000") + rect(300, 0, 300, 400, "#0000ff")));
        writeFile(assets_.dir / "small.svg",
                  svg(100, 100, "<circle cx='50' cy='50' r='40' fill='#00ff00'/>"));
        engine_ = std::make_unique<Engine>(screenConfig(assets_.dir, kW, kH));
        engine_->render().attachTarget(&view_);
        engine_->sceneRegistry().add("S", [this](Scene& s) {
            // 480 pixels for 4.8 units: 100 to the unit.
            s.createObject("Camera").addComponent<Camera>().orthographicSize = 2.4f;
            big_ = loadSprite("big");
            small_ = loadSprite("small");
            s.createObject("Big").addComponent<SpriteRenderer>().sprite = big_;
            GameObject& small = s.createObject("Small");
            small.transform().setPosition({2.5f, 1.5f, 0.f});
            small.addComponent<SpriteRenderer>().sprite = small_;
        });
        engine_->loadSceneAsync("S", false);
        step(2);
        ASSERT_TRUE(big_ && small_);
    }
    void TearDown() override { engine_->render().attachTarget(nullptr); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(1.0 / 60);
    }
    void scale(const char* name, float s) {
        engine_->findByName(name)->transform().setLocalScale({s, s, 1.f});
    }
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> out;
        view_.readPixels(out);
        return out;
    }

    QuietLog quiet_;
    TempAssetDir assets_{"peepster_picture_memory_test_"};
    BufferView view_{kW, kH};
    std::unique_ptr<Engine> engine_;
    SpritePtr big_, small_;
};

TEST_F(PictureMemoryTest, ABigPictureDrawnAtANewSizeKeepsOnlyTheNewCopySmallOnesKeepBoth) {
    // Sizes a few frames apart, as a panel that is resized now and then: no animation.
    scale("Big", 0.9f);
    scale("Small", 0.8f);
    step(5);
    const size_t bigAt90 = big_->texture->pixelBytes(), smallAt80 = small_->texture->pixelBytes();
    EXPECT_GE(bigAt90, size_t{540} * 360 * 4);
    EXPECT_GE(smallAt80, size_t{80} * 80 * 4);

    scale("Big", 0.8f);
    scale("Small", 0.6f);
    step(1);
    // The big one: its 480 x 320 copy only, in the very frame it is made.
    EXPECT_GE(big_->texture->pixelBytes(), size_t{480} * 320 * 4);
    EXPECT_LT(big_->texture->pixelBytes(), bigAt90);
    // The small one: the copy at each size (a pooled sprite comes back at either).
    EXPECT_GE(small_->texture->pixelBytes(), smallAt80 + size_t{60} * 60 * 4);

    // Back at the first size: made again, and drawn as it was.
    scale("Big", 0.9f);
    scale("Small", 0.8f);
    step(5);
    const std::vector<uint8_t> again = pixels();
    EXPECT_LE(big_->texture->pixelBytes(), bigAt90 + 4 * 400);
    scale("Big", 0.8f);
    step(5);
    scale("Big", 0.9f);
    step(5);
    EXPECT_TRUE(pixels() == again);
}

}  // namespace
