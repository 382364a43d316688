// The game's notices read on every raster: each is drawn twice over the running game, with its
// text and without, and the contrast between the text's pixels and what lies behind them is
// measured from the two frames, over rasters that run from white through every colour to black.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "frame/game_end_notice.h"
#include "frame/pano_game_base.h"
#include "frame/tip_perfab_manager.h"
#include "host/scene_fixture.h"

namespace {

// The common guideline for text against its background.
constexpr double kMinContrast = 4.5;

double linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const uint8_t* p) {
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast of a text's strokes: among the pixels the text changes, the half it changes most
// (the strokes' cores, not their blended edges), the tenth-lowest percentile of each pixel's
// contrast with itself drawn without the text. Text that is lost on one part of the raster
// shows there, however well the rest reads.
double strokeContrast(const std::vector<uint8_t>& with, const std::vector<uint8_t>& without) {
    struct Px {
        int diff;
        double contrast;
    };
    std::vector<Px> changed;
    for (size_t o = 0; o + 3 < with.size(); o += 4) {
        const int diff = std::abs(with[o] - without[o]) + std::abs(with[o + 1] - without[o + 1]) +
                         std::abs(with[o + 2] - without[o + 2]);
        if (diff < 30) continue;
        const double a = luminance(&with[o]), b = luminance(&without[o]);
        changed.push_back({diff, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05)});
    }
    if (changed.size() < 20) return 0.0;
    std::sort(changed.begin(), changed.end(), [](const Px& a, const Px& b) { return a.diff > b.diff; });
    changed.resize(changed.size() / 2);
    std::vector<double> c;
    for (const Px& p : changed) c.push_back(p.contrast);
    std::sort(c.begin(), c.end());
    return c[c.size() / 10];
}

class NoticeContrast : public host_test::SceneTest {
protected:
    static constexpr int kW = 1024, kH = 768;

    void SetUp() override { make(kW, kH, false); }

    /// A RotorAce run over `raster` with the game going (the start panel presses itself).
    void playOver(const std::string& raster) {
        Pano_GameBase::IsMain = false;
        module_->sendConfig(R"({"SceneTime":60,"SceneName":"RotorAce","RasterTypeID":2,)"
                            R"("RasterName":")" +
                            raster + R"(","RasterSpeed":180})");
        seconds(2.0);
        ASSERT_EQ(module_->activeScene(), "RotorAce");
    }

    std::vector<uint8_t> frame() {
        std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(module_->renderInto(rgba.data(), kW, kH, 0));
        return rgba;
    }

    /// The stroke contrast of the text object `text`, drawn and hidden in the same frame.
    double contrastOf(engine::GameObject& text) {
        const std::vector<uint8_t> with = frame();
        text.setActive(false);
        const std::vector<uint8_t> without = frame();
        text.setActive(true);
        return strokeContrast(with, without);
    }
};

TEST_F(NoticeContrast, EveryNoticeReadsOnEveryRaster) {
    // White and black, the primaries and their mixes, bright and dark, fine and coarse.
    const char* rasters[] = {"checker_blackandwhite", "spiral_blue",  "checker_redandyellow",
                             "dots_green",            "stripes_blue", "thebigsquare_blackandred",
                             "square_green",          "spiral_red"};
    for (const char* raster : rasters) {
        SCOPED_TRACE(raster);
        playOver(raster);
        engine::GameObject* rescued = find("Canvas_HUD/Notice_Rescued");
        ASSERT_NE(rescued, nullptr);
        GameEndNotice::Show(true);
        auto* tips = SceneSingleton<TipPerfabManager>::Instance().get();
        ASSERT_NE(tips, nullptr);
        tips->TipError("提示");
        // Over three moments of the raster's motion: the notices stand, the raster slides.
        for (int look = 0; look < 3; ++look) {
            rescued->setActive(true);
            step();
            ASSERT_NE(GameEndNotice::Instance()->plate.get(), nullptr);
            EXPECT_GE(contrastOf(*rescued->findChild("Text")), kMinContrast) << "rescue notice";
            EXPECT_GE(contrastOf(*GameEndNotice::Instance()->plate->findChild("Text")),
                      kMinContrast)
                << "end notice";
            engine::GameObject* tip = tips->TipPerfabOjb.front().get();
            if (tip && tip->activeSelf()) {
                EXPECT_GE(contrastOf(*tip->findChild("Text")), kMinContrast) << "tip";
            }
            seconds(0.3);
        }
    }
}

}  // namespace
