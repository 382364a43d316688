// The raster's motion as the player sees it: consecutive frames of "RasterPreview" rendered into
// a buffer, the pattern's displacement (slides) or angle (spirals) measured from the pixels
// alone, and every frame's step held against the speed in force x the frame time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas.h"
#include "frame/background_running.h"
#include "frame/raster_wrap.h"
#include "host/scene_fixture.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr double kPi = 3.14159265358979323846;

// One frame's brightness (r + g + b) per pixel, rows top first.
struct Frame {
    int width = 0, height = 0;
    std::vector<float> lum;
    float at(int x, int y) const { return lum[static_cast<size_t>(y) * width + x]; }
    // Bilinear between pixel centres (pixel (i, j) covers [i, i + 1) x [j, j + 1)).
    float sample(double x, double y) const {
        x -= 0.5;
        y -= 0.5;
        const int i = std::clamp(static_cast<int>(std::floor(x)), 0, width - 2),
                  j = std::clamp(static_cast<int>(std::floor(y)), 0, height - 2);
        const float fx = static_cast<float>(x - i), fy = static_cast<float>(y - j);
        const float top = at(i, j) * (1 - fx) + at(i + 1, j) * fx;
        const float bottom = at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

Frame grab(const engine::BufferView& view) {
    Frame f{view.width(), view.height(), {}};
    f.lum.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* row = view.pixels() + static_cast<size_t>(y) * view.pitch();
        for (int x = 0; x < f.width; ++x)
            f.lum[static_cast<size_t>(y) * f.width + x] =
                static_cast<float>(row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]);
    }
    return f;
}

// --- slides: edges along lines across the motion -----------------------------------------------

struct Edge {
    double at;  // pixel coordinate along the line
    bool rising;
};

// The sharp light-dark edges of `profile`, each placed to a small fraction of a pixel by the
// area under its ramp: for a ramp about a pixel wide the sum of the normalised samples over a
// window is exactly the window's end minus the edge's position.
std::vector<Edge> edgesOf(const std::vector<float>& profile) {
    const auto [lo, hi] = std::minmax_element(profile.begin(), profile.end());
    const float low = *lo, high = *hi, range = high - low;
    std::vector<Edge> edges;
    if (range < 60.f) return edges;
    const float mid = (low + high) / 2;
    constexpr int kHalf = 4;
    auto flat = [&](float v) { return v - low < 0.08f * range || high - v < 0.08f * range; };
    for (int i = kHalf; i + kHalf + 1 < static_cast<int>(profile.size()); ++i) {
        const bool rising = profile[i] < mid && profile[i + 1] >= mid;
        const bool falling = profile[i] >= mid && profile[i + 1] < mid;
        if (!rising && !falling) continue;
        const int first = i - kHalf + 1, last = i + kHalf;
        if (!flat(profile[first]) || !flat(profile[last])) continue;
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            const double t = (profile[j] - low) / range;
            sum += rising ? t : 1 - t;
        }
        edges.push_back({last + 1 - sum, rising});
    }
    return edges;
}

// The mean shift of the edges of `after` from those of `before` (each matched to the nearest
// edge of the same kind on the same line), and how many were matched.
double meanShift(const std::vector<std::vector<Edge>>& before,
                 const std::vector<std::vector<Edge>>& after, int& matched) {
    double sum = 0;
    matched = 0;
    for (size_t line = 0; line < after.size(); ++line)
        for (const Edge& e : after[line]) {
            double best = 1e9;
            for (const Edge& b : before[line])
                if (b.rising == e.rising && std::fabs(e.at - b.at) < std::fabs(best))
                    best = e.at - b.at;
            if (std::fabs(best) > 60) continue;
            sum += best;
            ++matched;
        }
    return matched ? sum / matched : 0;
}

// Lines across the motion, clear of the HUD at the top: rows for horizontal motion, columns
// for vertical motion.
std::vector<std::vector<Edge>> edgeLines(const Frame& f, bool horizontal) {
    std::vector<std::vector<Edge>> lines;
    for (int k = 0; k < 6; ++k) {
        std::vector<float> profile;
        if (horizontal) {
            const int y = f.height * (25 + 12 * k) / 100;
            for (int x = 0; x < f.width; ++x) profile.push_back(f.at(x, y));
        } else {
            const int x = f.width * (12 + 15 * k) / 100;
            for (int y = f.height / 6; y < f.height; ++y) profile.push_back(f.at(x, y));
        }
        lines.push_back(edgesOf(profile));
    }
    return lines;
}

// --- spirals: the angle from the phase of the pattern around circles ---------------------------

// The turn (radians, counter-clockwise on screen) from `before` to `after` about the screen's
// centre: around a circle the picture's brightness is a periodic profile that a turn shifts,
// and the phase of its strongest harmonic tells by how much.
double turnBetween(const Frame& before, const Frame& after) {
    const double cx = before.width / 2.0, cy = before.height / 2.0;
    double sum = 0;
    int radii = 0;
    for (double r : {0.12, 0.16, 0.2, 0.24, 0.28, 0.32}) {
        const double radius = r * std::min(before.width, before.height);
        const int n = static_cast<int>(2 * kPi * radius);
        std::vector<float> p0(n), p1(n);
        for (int i = 0; i < n; ++i) {
            const double phi = 2 * kPi * i / n;
            const double x = cx + radius * std::cos(phi), y = cy - radius * std::sin(phi);
            p0[i] = before.sample(x, y);
            p1[i] = after.sample(x, y);
        }
        int bestK = 0;
        std::complex<double> f0best, f1best;
        for (int k = 1; k <= 24; ++k) {
            std::complex<double> f0, f1;
            for (int i = 0; i < n; ++i) {
                const std::complex<double> w = std::polar(1.0, -k * 2 * kPi * i / n);
                f0 += static_cast<double>(p0[i]) * w;
                f1 += static_cast<double>(p1[i]) * w;
            }
            if (std::abs(f0) > std::abs(f0best)) {
                bestK = k;
                f0best = f0;
                f1best = f1;
            }
        }
        if (bestK == 0) continue;
        // f1 = f0 e^{-ik turn}; the turn is taken within half a period of the harmonic.
        sum += -std::arg(f1best * std::conj(f0best)) / bestK;
        ++radii;
    }
    return radii ? sum / radii : 0;
}

// --- the runs ------------------------------------------------------------------------------------

struct Case {
    int typeId;
    const char* picture;
    float speed;  // RasterSpeed; the speed in force is 200 more
    int width, height;
};

std::string name(const Case& c) {
    return "type" + std::to_string(c.typeId) + "_" + c.picture + "_" +
           std::to_string(static_cast<int>(c.speed)) + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << name(c);
}

class RasterMotion : public host_test::SceneTest, public ::testing::WithParamInterface<Case> {
protected:
    // Configures the raster, presses start as a player and lets the panel get out of the way.
    void start(const Case& c) {
        make(c.width, c.height, false);
        view_ = std::make_unique<engine::BufferView>(c.width, c.height);
        module_->attachView(view_.get());
        module_->sendConfig(R"({"SceneTime":600,"SceneName":"RasterPreview","RasterTypeID":)" +
                            std::to_string(c.typeId) + R"(,"RasterName":")" + c.picture +
                            R"(","RasterSpeed":)" + std::to_string(c.speed) + "}");
        for (int i = 0; i < 5 && module_->activeScene() != "RasterPreview"; ++i) frame();
        ASSERT_EQ(module_->activeScene(), "RasterPreview");
        tapStart();
        for (int i = 0; i < 60; ++i) frame();
    }
    void frame() { module_->step(kFrameTime); }
    void tapStart() {
        const engine::Vec2 at =
            screenRect("Canvas_Panel/Pano_MainBase/MainPanelSet/Button_StartGame").center();
        engine().input().queuePointerDown(at);
        frame();
        engine().input().queuePointerUp(at);
        frame();
    }
    void TearDown() override {
        if (module_) module_->attachView(nullptr);
        SceneTest::TearDown();
    }

    std::unique_ptr<engine::BufferView> view_;
};

TEST_P(RasterMotion, EveryFrameMovesBySpeedTimesFrameTime) {
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c));
    auto* raster = engine().findObjectOfType<BackgroundRunning>();
    ASSERT_NE(raster, nullptr);
    const double speed = c.speed + 200.0;  // units or degrees per second
    const bool turning = c.typeId >= 4;
    Frame last = grab(*view_);
    if (!turning) {
        const double perUnit =
            raster->gameObject().getComponentInParent<engine::Canvas>()->scaleFactor();
        // Screen pixels, x right and y down: up and left move towards smaller coordinates.
        const double expected =
            (c.typeId == 0 || c.typeId == 2 ? -1 : 1) * speed * kFrameTime * perUnit;
        const bool horizontal = c.typeId >= 2;
        auto lines = edgeLines(last, horizontal);
        for (int i = 0; i < 30; ++i) {
            frame();
            const Frame now = grab(*view_);
            auto next = edgeLines(now, horizontal);
            int matched = 0;
            const double shift = meanShift(lines, next, matched);
            ASSERT_GE(matched, 6) << "frame " << i;
            EXPECT_NEAR(shift, expected, 0.1) << "frame " << i;
            lines = std::move(next);
        }
    } else {
        // Degrees, counter-clockwise on screen positive: 4 turns clockwise, 5 the other way.
        const double expected = (c.typeId == 4 ? -1 : 1) * speed * kFrameTime;
        for (int i = 0; i < 40; ++i) {
            frame();
            const Frame now = grab(*view_);
            const double turned = turnBetween(last, now) * 180 / kPi;
            EXPECT_NEAR(turned, expected, 0.02) << "frame " << i;
            last = now;
        }
    }
}

// All six kinds, both ends of the speed range, a half-size (blockette) picture and a portrait
// screen. The 600 degrees per second spiral steps 10 degrees a frame, so its frames land on
// multiples of 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, RasterMotion,
    ::testing::Values(Case{0, "thebigsquare_blackandred", 0, 1280, 720},
                      Case{1, "thebigsquare_blackandwhite", 400, 1280, 720},
                      Case{2, "thebigsquare_blackandred", 400, 1280, 720},
                      Case{2, "blockette_thebigsquare_blackandred", 180, 720, 1280},
                      Case{3, "checker_blue", 0, 1280, 720},
                      Case{4, "spiral_blackandwhite", 400, 1280, 720},
                      Case{5, "spiral_blue", 0, 1280, 720}, Case{5, "spiral_red", 130, 1080, 1920}),
    [](const ::testing::TestParamInfo<Case>& info) { return name(info.param); });

// The wrap-around of every sliding kind at screens whose drawn tile is not a whole number of
// pixels per canvas unit: the frame in which the offset jumps back moves the pattern as far as
// the frames around it.
class RasterWrap : public RasterMotion {
protected:
    // As start(), but the frames before the measured ones are not drawn.
    void startUndrawn(const Case& c) {
        make(c.width, c.height, false);
        module_->sendConfig(R"({"SceneTime":600,"SceneName":"RasterPreview","RasterTypeID":)" +
                            std::to_string(c.typeId) + R"(,"RasterName":")" + c.picture +
                            R"(","RasterSpeed":)" + std::to_string(c.speed) + "}");
        for (int i = 0; i < 5 && module_->activeScene() != "RasterPreview"; ++i) frame();
        ASSERT_EQ(module_->activeScene(), "RasterPreview");
        tapStart();
        for (int i = 0; i < 40; ++i) frame();
        view_ = std::make_unique<engine::BufferView>(c.width, c.height);
        module_->attachView(view_.get());
    }
};

TEST_P(RasterWrap, TheWrapAroundFrameMovesLikeEveryOther) {
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startUndrawn(c));
    auto* raster = engine().findObjectOfType<BackgroundRunning>();
    ASSERT_NE(raster, nullptr);
    engine::RectTransform* rect = raster->rectTransform.get();
    const double speed = c.speed + 200.0;
    const float v = static_cast<float>(speed * kFrameTime);
    const float wrap = RasterWrapDistance(*raster);
    ASSERT_GT(wrap, 0.f);
    // Three and a half frames before the wrap.
    const float before = wrap - 3.5f * v;
    switch (c.typeId) {
        case 0: rect->offsetMax.y = before; break;
        case 1: rect->offsetMin.y = -before; break;
        case 2: rect->offsetMin.x = -before; break;
        default: rect->offsetMax.x = before; break;
    }
    auto moved = [&] {
        return c.typeId == 0 ? rect->offsetMax.y : c.typeId == 1 ? -rect->offsetMin.y
                             : c.typeId == 2 ? -rect->offsetMin.x : rect->offsetMax.x;
    };
    frame();
    const double perUnit =
        raster->gameObject().getComponentInParent<engine::Canvas>()->scaleFactor();
    const double expected = (c.typeId == 0 || c.typeId == 2 ? -1 : 1) * speed * kFrameTime * perUnit;
    const bool horizontal = c.typeId >= 2;
    auto lines = edgeLines(grab(*view_), horizontal);
    bool wrapped = false;
    for (int i = 0; i < 7; ++i) {
        const float was = moved();
        frame();
        wrapped = wrapped || moved() < was;
        auto next = edgeLines(grab(*view_), horizontal);
        int matched = 0;
        const double shift = meanShift(lines, next, matched);
        ASSERT_GE(matched, 6) << "frame " << i;
        EXPECT_NEAR(shift, expected, 0.1) << "frame " << i << (moved() < was ? " (the wrap)" : "");
        lines = std::move(next);
    }
    EXPECT_TRUE(wrapped);
}

std::vector<Case> wrapCases() {
    std::vector<Case> cases;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1080, 2340}, std::pair{1024, 768}})
        for (int type = 0; type < 4; ++type)
            for (float speed : {0.f, 400.f})
                cases.push_back({type, "thebigsquare_blackandred", speed, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    SlidingKinds, RasterWrap, ::testing::ValuesIn(wrapCases()),
    [](const ::testing::TestParamInfo<Case>& info) { return name(info.param); });

}  // namespace
