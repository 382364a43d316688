// The stimulus figures against what the screen shows: the raster is drawn, and its period, its
// motion per frame and a spiral's arms are measured from the pixels of the drawn frames, with
// none of the picture's sizes or the canvas's scale.

#include "frame/stimulus_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "frame/receive_local_data.h"
#include "frame/scenes/game_frame.h"
#include "frame/static_date.h"
#include "host/module.h"
#include "engine/ui/canvas.h"
#include "engine/core/game_object.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kW = 960, kH = 540;

struct Drawn {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::BufferView> view;
    BackgroundRunning* raster = nullptr;
};

/// A RasterPreview configuration of the picture `name` in `type` at `speed`.
std::string previewConfig(const char* name, int type, int speed) {
    return std::string(R"({"SceneTime":30,"SceneName":"RasterPreview","RasterTypeID":)") +
           std::to_string(type) + R"(,"RasterName":")" + name + R"(","RasterSpeed":)" +
           std::to_string(speed) + "}";
}

/// A raster background started on `config` and drawn into a buffer of kW x kH.
Drawn drawRaster(const std::string& config) {
    peepster::resetProcessState();
    engine::Log::setStderr(false);
    Drawn d;
    engine::EngineConfig ec;
    ec.assetRoot = PEEPSTER_TEST_ASSET_DIR;
    ec.screenWidth = kW;
    ec.screenHeight = kH;
    ec.seed = 3;
    d.engine = std::make_unique<engine::Engine>(ec);
    d.view = std::make_unique<engine::BufferView>(kW, kH);
    d.engine->render().attachTarget(d.view.get());
    d.engine->sceneRegistry().add("Raster", [record = ReceiveLocalData::FromJson(config)](
                                                engine::Scene& s) {
        scenes::buildRasterBackground(s, record);
    });
    d.engine->loadSceneAsync("Raster", false);
    d.engine->step(kDt);
    d.engine->step(kDt);
    d.raster = d.engine->findObjectOfType<BackgroundRunning>();
    return d;
}

float lum(const engine::BufferView& v, int x, int y) {
    const auto c = v.pixel(x, y);
    return (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.f;
}

/// Luminance along the screen's middle row (along x) or middle column.
std::vector<float> line(const engine::BufferView& v, bool alongX) {
    std::vector<float> out;
    if (alongX)
        for (int x = 0; x < v.width(); ++x) out.push_back(lum(v, x, v.height() / 2));
    else
        for (int y = 0; y < v.height(); ++y) out.push_back(lum(v, v.width() / 2, y));
    return out;
}

/// Positions where the line rises through its middle level (with a margin either side).
std::vector<double> risingEdges(const std::vector<float>& l) {
    float lo = 1.f, hi = 0.f;
    for (float v : l) lo = std::min(lo, v), hi = std::max(hi, v);
    const float mid = (lo + hi) / 2, margin = (hi - lo) * 0.2f;
    std::vector<double> edges;
    int state = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        const int s = l[i] > mid + margin ? 1 : l[i] < mid - margin ? -1 : 0;
        if (s == 0 || s == state) continue;
        if (s == 1 && state == -1) edges.push_back(static_cast<double>(i));
        state = s;
    }
    return edges;
}

/// The mean distance between rising edges: the period on screen, in pixels.
double periodOnScreen(const std::vector<float>& l) {
    const std::vector<double> e = risingEdges(l);
    if (e.size() < 2) return 0.0;
    return (e.back() - e.front()) / static_cast<double>(e.size() - 1);
}

/// The shift s in [0, limit) such that `after`[i] best matches `before`[i - sign * s].
int bestShift(const std::vector<float>& before, const std::vector<float>& after, int sign,
              int limit, bool circular = false) {
    const int n = static_cast<int>(before.size());
    int best = 0;
    double bestDiff = 1e30;
    for (int s = 0; s < limit; ++s) {
        double d = 0.0;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            int j = i - sign * s;
            if (circular) j = ((j % n) + n) % n;
            if (j < 0 || j >= n) continue;
            d += std::fabs(after[static_cast<size_t>(i)] - before[static_cast<size_t>(j)]);
            ++count;
        }
        if (count > 0 && d / count < bestDiff) bestDiff = d / count, best = s;
    }
    return best;
}

/// Luminance on a circle of `radius` pixels about the screen's centre, `samples` points
/// counter-clockwise from the right.
std::vector<float> ring(const engine::BufferView& v, double radius, int samples) {
    std::vector<float> out;
    for (int i = 0; i < samples; ++i) {
        const double a = 2.0 * std::numbers::pi * i / samples;
        out.push_back(lum(v, static_cast<int>(v.width() / 2.0 + radius * std::cos(a)),
                          static_cast<int>(v.height() / 2.0 + radius * std::sin(a))));
    }
    return out;
}

struct Slide {
    const char* name;
    int type;   // RasterTypeID
    int speed;  // RasterSpeed
    int sign;   // which way the picture moves on screen, along its axis
};

class StimulusFiguresTest : public ::testing::Test {
protected:
    void TearDown() override {
        peepster::resetProcessState();
        engine::Log::setStderr(true);
    }
};

TEST_F(StimulusFiguresTest, SlidesPeriodAndTemporalFrequencyMatchTheDrawnFrames) {
    const Slide cases[] = {
        {"stripes_blue", 2, 0, -1},
        {"checker_blue", 0, 400, 1},
        {"blockette_dots_blue", 3, 180, 1},
        {"grating_diagonal_black", 1, 100, -1},
        {"thebigsquare_blackandred", 2, 0, -1},
        {"stripes_horizontal_blackandwhite", 1, 400, -1},
    };
    for (const Slide& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = drawRaster(previewConfig(c.name, c.type, c.speed));
        ASSERT_NE(d.raster, nullptr);
        const ViewingGeometry geometry{300.0, 40.0, kW, kH};
        const std::optional<StimulusFigures> f = stimulusFiguresOf(*d.raster, geometry);
        ASSERT_TRUE(f);

        const bool alongX = c.type >= 2;
        const std::vector<float> before = line(*d.view, alongX);
        const double periodPx = periodOnScreen(before);
        ASSERT_GT(periodPx, 4.0);
        // Frames enough to move about half a period, so the shift between them is unambiguous.
        const double pxPerFrame = f->speed * kDt * periodPx / f->periodUnits;
        const int frames = std::max(1, static_cast<int>(0.5 * periodPx / pxPerFrame));
        for (int i = 0; i < frames; ++i) d.engine->step(kDt);
        const std::vector<float> after = line(*d.view, alongX);
        const int shift = bestShift(before, after, c.sign, static_cast<int>(periodPx));
        const double measuredHz = shift / (frames * kDt) / periodPx;

        EXPECT_NEAR(f->temporalHz, measuredHz, 0.06 * measuredHz)
            << "moved " << shift << " px in " << frames << " frames, period " << periodPx;
        // Cycles per degree from the drawn period: pixels to centimetres to degrees at 40 cm.
        const double periodDegrees = periodPx * 2.54 / 300.0 * (180.0 / std::numbers::pi) / 40.0;
        ASSERT_TRUE(f->cyclesPerDegree);
        EXPECT_NEAR(*f->cyclesPerDegree, 1.0 / periodDegrees, 0.03 / periodDegrees);
        ASSERT_TRUE(f->degreesPerSecond);
        EXPECT_NEAR(*f->degreesPerSecond, measuredHz * periodDegrees,
                    0.06 * measuredHz * periodDegrees);
        EXPECT_EQ(f->aboveFlashGuideline(), f->temporalHz > 3.0);
        EXPECT_EQ(photosensitivityNote(*f).empty(), !f->aboveFlashGuideline());
    }
}

TEST_F(StimulusFiguresTest, APictureThatDoesNotChangeAlongItsMotionChangesNoPoint) {
    // Vertical stripes sliding up: every point keeps its colour.
    Drawn d = drawRaster(
        R"({"SceneTime":30,"SceneName":"RasterPreview","RasterTypeID":0,"RasterName":"stripes_blue","RasterSpeed":400})");
    ASSERT_NE(d.raster, nullptr);
    const std::optional<StimulusFigures> f = stimulusFiguresOf(*d.raster, std::nullopt);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->periodUnits, 0.0);
    EXPECT_EQ(f->temporalHz, 0.0);
    EXPECT_FALSE(f->cyclesPerDegree);
    const std::vector<float> before = line(*d.view, false);
    d.engine->step(kDt);
    EXPECT_EQ(line(*d.view, false), before);
}

TEST_F(StimulusFiguresTest, SpiralsArmsAndTurnMatchTheDrawnFrames) {
    struct Spiral {
        const char* name;
        int type;
        int speed;
        int sign;  // counter-clockwise on screen is +
    };
    const Spiral cases[] = {{"spiral_blue", 4, 400, -1},
                            {"spiral_black", 5, 0, 1},
                            {"spiral_blackandwhite", 4, 100, -1}};
    for (const Spiral& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = drawRaster(previewConfig(c.name, c.type, c.speed));
        ASSERT_NE(d.raster, nullptr);
        const std::optional<StimulusFigures> f = stimulusFiguresOf(*d.raster, std::nullopt);
        ASSERT_TRUE(f);
        constexpr int kSamples = 1440;
        const double radius = kH * 0.3;
        const std::vector<float> before = ring(*d.view, radius, kSamples);
        const int arms = static_cast<int>(risingEdges(before).size());
        EXPECT_EQ(f->arms, arms);
        ASSERT_GT(arms, 0);
        // About half an arm's turn.
        const double degreesPerFrame = f->speed * kDt;
        const int frames = std::max(1, static_cast<int>(0.5 * 360.0 / arms / degreesPerFrame));
        for (int i = 0; i < frames; ++i) d.engine->step(kDt);
        const std::vector<float> after = ring(*d.view, radius, kSamples);
        const int shift = bestShift(before, after, c.sign, kSamples / arms, true);
        const double turnsPerSecond = shift / static_cast<double>(kSamples) / (frames * kDt);
        EXPECT_NEAR(f->temporalHz, arms * turnsPerSecond, 0.04 * arms * turnsPerSecond);
    }
}

// A tiled picture turned as a spiral: on the drawn frame its cycles around the centre grow with
// the radius, so the figures are given by radius, each as the frame shows it, and the highest
// one (which the flash note goes by) is at least what any of those circles shows.
TEST_F(StimulusFiguresTest, TiledPicturesTurnedGiveTheirFiguresByRadiusAsDrawn) {
    struct Turned {
        const char* name;
        int type;
        int speed;
        int sign;  // counter-clockwise on screen is +
    };
    const Turned cases[] = {{"checker_blue", 5, 0, 1}, {"stripes_blue", 4, 400, -1},
                            {"dots_blackandwhite", 4, 100, -1}};
    for (const Turned& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn d = drawRaster(previewConfig(c.name, c.type, c.speed));
        ASSERT_NE(d.raster, nullptr);
        const std::optional<StimulusFigures> f = stimulusFiguresOf(*d.raster, std::nullopt);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->turnsWithRadius()) << "arms " << f->arms;
        EXPECT_EQ(f->arms, 0);
        ASSERT_EQ(f->radial.size(), 3u);
        const double perUnit =
            d.raster->gameObject().getComponentInParent<engine::Canvas>()->scaleFactor();
        constexpr int kSamples = 2880;
        int most = 0;
        for (const RadialFigure& r : f->radial) {
            SCOPED_TRACE(r.where);
            // Just inside the screen for the circle at its nearer edge.
            const double radius = std::min(r.radiusUnits * perUnit, kH / 2.0 - 2.0);
            const int drawn = static_cast<int>(risingEdges(ring(*d.view, radius, kSamples)).size());
            EXPECT_NEAR(r.cycles, drawn, std::max(1.0, 0.15 * drawn));
            EXPECT_NEAR(r.hz, r.cycles * f->speed / 360.0, 1e-9);
            most = std::max(most, drawn);
        }
        EXPECT_GE(f->highestHz + 1e-9, most * f->speed / 360.0);
        EXPECT_GE(f->highestAtUnits, f->radial.back().radiusUnits);
        EXPECT_EQ(f->temporalHz, f->highestHz);
        EXPECT_GE(f->smallestScaleHighestHz + 1e-9, f->highestHz);
        EXPECT_EQ(f->aboveFlashGuideline(), f->worstHz() > 3.0);

        // The pattern turns at the speed in force, as the frames show (on the outer circle,
        // which has cycles to follow in every picture).
        const double radius = std::min(f->radial[2].radiusUnits * perUnit, kH / 2.0 - 2.0);
        const std::vector<float> before = ring(*d.view, radius, kSamples);
        const int cycles = std::max(1, static_cast<int>(risingEdges(before).size()));
        const int frames = std::max(1, static_cast<int>(0.4 * 360.0 / cycles / (f->speed * kDt)));
        for (int i = 0; i < frames; ++i) d.engine->step(kDt);
        const std::vector<float> after = ring(*d.view, radius, kSamples);
        const int shift = bestShift(before, after, c.sign, kSamples / cycles, true);
        const double degreesPerSecond = 360.0 * shift / kSamples / (frames * kDt);
        EXPECT_NEAR(degreesPerSecond, f->speed, 0.05 * f->speed);
    }
}

}  // namespace
