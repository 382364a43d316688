// UI: canvas scaling, rect transform layout, tiled and plain images, text, buttons, canvas order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/render_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using namespace render_test;
constexpr Rgba kYellow{255, 255, 0, 255};

/// A temporary asset root with a few tiny pictures.
struct Fixtures : TempAssetDir {
    // The directory has to exist before the first write: an ofstream makes no directories, and
    // opening a file in a missing one fails without throwing, so the pictures would simply not be
    // there.
    Fixtures() : TempAssetDir("peepster_ui_test_") {
        fs::create_directories(dir / "ui");
        // Quadrants as seen upright: lower-left red, lower-right green, upper-left blue,
        // upper-right yellow (SVG y runs down).
        write("ui/quad", 100, 100,
              rect(0, 50, 50, 50, "#ff0000") + rect(50, 50, 50, 50, "#00ff00") +
                  rect(0, 0, 50, 50, "#0000ff") + rect(50, 0, 50, 50, "#ffff00"));
        // One flat colour, so a seam or a gap between tiles shows as a pixel that is not grey. At
        // 128 units a tile, a 1024 x 768 canvas holds exactly 8 x 6 of them.
        write("ui/tile128", 128, 128, rect(0, 0, 128, 128, "#808080"));
        // Twice as wide as high, so swapping width and height gives a wrong size. It is white, so
        // that a renderer's colour multiplied into it comes out unchanged.
        write("ui/wide", 200, 100, rect(0, 0, 200, 100, "#ffffff"));
    }
    // The name is relative to the asset root and has no extension, the same form loadSprite is
    // given. The stream is a temporary, so the file is flushed and closed by the end of the
    // statement and can be read as soon as this returns.
    void write(const std::string& name, int w, int h, const std::string& body) const {
        std::ofstream(dir / (name + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\">" << body << "</svg>";
    }
};

/// An engine with a canvas (scaler: reference 1024 x 768, match 0.5) drawn into a buffer.
struct Ui {
    QuietLog quiet;
    // Members are built in the order they are declared, and the engine's configuration reads the
    // directory of these fixtures. They must therefore stay above the engine.
    Fixtures fixtures;
    Engine engine;
    BufferView view;
    GameObject* canvas = nullptr;
    // The buffer has the size of the engine's screen, so a pixel read from the view is at the same
    // coordinates as screenRect() and the pointer positions, with y running up from the bottom.
    Ui(int w, int h) : engine(config(fixtures, w, h)), view(w, h) {
        engine.render().attachTarget(&view);
    }
    static EngineConfig config(const Fixtures& f, int w, int h) {
        return screenConfig(f.dir, w, h);
    }
    /// Loads a scene with a canvas; `build` fills it. Runs one frame.
    void load(std::function<void(GameObject& canvas)> build, int sortingOrder = 0) {
        // The scene function is kept by the registry, so it holds its own copy of `build`. What
        // `build` itself captured by reference only has to live until the step below, which is why
        // the tests can hand in lambdas over their locals.
        engine.sceneRegistry().add("S", [this, build, sortingOrder](Scene& s) {
            GameObject& c = s.createObject("Canvas");
            c.addComponent<Canvas>().sortingOrder = sortingOrder;
            c.addComponent<CanvasScaler>();
            build(c);
        });
        // The canvas is looked up only after the step, when the scene has been built. That step is
        // frame 1, so a test that scripts input by frame number has frame 2 as the first one it
        // can run itself.
        engine.loadSceneAsync("S", false);
        engine.step(0.02);
        canvas = engine.findByName("Canvas");
    }
    // Returns a copy of the counts of the last frame drawn. After changing something a test must
    // step the engine again before these numbers say anything about the change.
    RenderSystem::Stats stats() const {
        return const_cast<Engine&>(engine).render().lastFrameStats();
    }
};

/// A child of `parent` with a rect transform: point anchors at the centre, `size` at `position`.
RectTransform& placed(GameObject& parent, const char* name, Vec2 size, Vec2 position = {}) {
    // Only size and position are set, so this leans on the defaults of a new rectangle: both
    // anchors and the pivot at the centre. On a 1024 x 768 canvas a size of 100 x 100 at (-200, 0)
    // is centred on (312, 384) and covers 262 to 362 across.
    auto& rt = parent.createChild(name).addComponent<RectTransform>();
    rt.setSizeAndPosition(size, position);
    return rt;
}

}  // namespace

// --- layout -----------------------------------------------------------------------------------

TEST(RectTransformTest, LaysOutByAnchorsPivotAndOffsetsAtTwoScreenSizes) {
    // 1024 x 768 gives scale 1 and a 1024 x 768 canvas; 4096 x 768 gives scale
    // exp((log 4 + log 1) / 2) = 2 and a 2048 x 384 canvas.
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> set;
        // Rectangles are measured from the parent's lower-left corner with y up. Small and wide
        // are the two screens, and the screen rectangle is the canvas one times the scale factor:
        // 1 on the small screen, 2 on the wide one.
        Rect rectSmall, rectWide;      // in the parent, canvas units
        Rect screenSmall, screenWide;  // screen pixels
    };
    const Case cases[] = {
        {"point anchors at the centre",
         [](RectTransform& r) {
             // With both anchors on one point the offsets alone give the size. The centre (512,
             // 384) less (50, 25) is (462, 359); on the wide 2048 x 384 canvas the centre is
             // (1024, 192), giving (974, 167), which doubles to (1948, 334) on screen.
             r.offsetMin = {-50, -25};
             r.offsetMax = {50, 25};
         },
         {462, 359, 100, 50},
         {974, 167, 100, 50},
         {462, 359, 100, 50},
         {1948, 334, 200, 100}},
        {"stretched with insets",
         [](RectTransform& r) {
             // Anchors apart make the size follow the parent, and the offsets are insets from its
             // edges, negative at the upper right. The width is 1024 - 10 - 30 = 984 on the small
             // canvas and 2048 - 40 = 2008 on the wide one.
             r.setAnchors({0, 0}, {1, 1});
             r.offsetMin = {10, 20};
             r.offsetMax = {-30, -40};
         },
         {10, 20, 984, 708},
         {10, 20, 2008, 324},
         {10, 20, 984, 708},
         {20, 40, 4016, 648}},
        {"top-left anchor and pivot, sized and placed",
         [](RectTransform& r) {
             r.setAnchors({0, 1}, {0, 1});
             r.pivot = {0, 1};
             // The position runs from the anchor to the pivot, here top-left corner to top-left
             // corner. From (0, 768) the pivot lands at (15, 763), and the rectangle hangs 100
             // below it, so its lower edge is at 663.
             r.setSizeAndPosition({200, 100}, {15, -5});
         },
         {15, 663, 200, 100},
         {15, 279, 200, 100},
         {15, 663, 200, 100},
         {30, 558, 400, 200}},
        {"bottom strip stretched across",
         [](RectTransform& r) {
             // The anchors are apart in x and together in y, so the width follows the parent while
             // the height comes from the offsets: 80 units on either canvas, which is 160 pixels
             // on the wide screen.
             r.setAnchors({0, 0}, {1, 0});
             r.pivot = {0.5f, 0};
             r.offsetMin = {0, 0};
             r.offsetMax = {0, 80};
         },
         {0, 0, 1024, 80},
         {0, 0, 2048, 80},
         {0, 0, 1024, 80},
         {0, 0, 4096, 160}},
        {"right anchors, pivot on the right edge",
         [](RectTransform& r) {
             r.setAnchors({1, 0.5f}, {1, 0.5f});
             r.pivot = {1, 0.5f};
             // The pivot's x of 1 puts the right edge 8 units in from the anchor at x 1024, so the
             // left edge is 1024 - 8 - 120 = 896. In y the pivot is the middle: 384 - 30 = 354.
             r.setSizeAndPosition({120, 60}, {-8, 0});
         },
         {896, 354, 120, 60},
         {1920, 162, 120, 60},
         {896, 354, 120, 60},
         {3840, 324, 240, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui(1024, 768);
        ui.load([&](GameObject& canvas) {
            c.set(canvas.createChild("R").addComponent<RectTransform>());
        });
        RectTransform* rt = ui.canvas->findChild("R")->getComponent<RectTransform>();
        auto expectRect = [](Rect got, Rect want) {
            EXPECT_NEAR(got.x, want.x, 1e-2);
            EXPECT_NEAR(got.y, want.y, 1e-2);
            EXPECT_NEAR(got.w, want.w, 1e-2);
            EXPECT_NEAR(got.h, want.h, 1e-2);
        };
        expectRect(rt->rect(), c.rectSmall);
        expectRect(rt->screenRect(), c.screenSmall);
        // No step follows the change of screen, so rect() and screenRect() must give the new
        // layout at once and not what was worked out for the last frame.
        ui.engine.setScreen(4096, 768, false);
        expectRect(rt->rect(), c.rectWide);
        expectRect(rt->screenRect(), c.screenWide);
    }
}

TEST(RectTransformTest, NestedRectanglesLayOutInTheirParentAndReportTheirPlacement) {
    Ui ui(1024, 768);
    ui.load([](GameObject& canvas) {
        RectTransform& panel = placed(canvas, "Panel", {400, 200});
        auto& inner = panel.gameObject().createChild("Inner").addComponent<RectTransform>();
        inner.setAnchors({0, 0}, {1, 1});
        inner.offsetMin = {10, 10};
        inner.offsetMax = {-10, -10};
    });
    RectTransform* inner = ui.canvas->find("Panel/Inner")->getComponent<RectTransform>();
    // rect() is in the parent's units, so the inset shows as x 10 and width 400 - 20 = 380,
    // wherever the panel is. screenRect() adds the panel's corner, (512 - 200, 384 - 100) = (312,
    // 284), which gives (322, 294) at scale 1.
    Rect r = inner->rect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.w, 380);
    Rect s = inner->screenRect();
    EXPECT_FLOAT_EQ(s.x, 322);
    EXPECT_FLOAT_EQ(s.y, 294);
    EXPECT_FLOAT_EQ(s.w, 380);
    EXPECT_FLOAT_EQ(s.h, 180);
    // The rectangle is two levels below the canvas, so the canvas has to be found through the
    // panel and not just on the direct parent.
    EXPECT_EQ(inner->canvas(), ui.canvas->getComponent<Canvas>());
    // Size and position read back what was set, and moving keeps the size.
    RectTransform* panel = ui.canvas->findChild("Panel")->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(panel->size().x, 400);
    panel->setAnchoredPosition({30, -20});
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 30);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -20);
    EXPECT_FLOAT_EQ(panel->size().y, 200);
    // Only the panel was moved, by 30, and no frame ran in between. The child's place on screen
    // goes from 322 to 352 because it is worked out through its parent.
    EXPECT_FLOAT_EQ(inner->screenRect().x, 352);
}

TEST(RectTransformTest, DeeplyNestedRectanglesEachLayOutInTheOneAbove) {
    // 40 stretched rectangles, each 1 unit in from the one above it on every side.
    Ui ui(2048, 1536);  // 2 pixels a canvas unit
    constexpr int kDepth = 40;
    ui.load([](GameObject& canvas) {
        GameObject* parent = &canvas;
        for (int i = 0; i < kDepth; ++i) {
            parent = &parent->createChild("R");
            auto& rt = parent->addComponent<RectTransform>();
            rt.setAnchors({0, 0}, {1, 1});
            rt.offsetMin = {1, 1};
            rt.offsetMax = {-1, -1};
        }
    });
    // Each object has a single child, so walking down the first children ends at the innermost
    // rectangle, the fortieth.
    const GameObject* o = ui.canvas;
    while (o->childCount() > 0) o = o->child(0);
    const RectTransform* inner = o->getComponent<RectTransform>();
    const Rect r = inner->screenRect();
    // Forty insets of 1 unit at 2 pixels a unit put the lower-left corner at (80, 80). Both sides
    // lose that much, so the width is 2048 - 160 = 1888 and the height 1536 - 160 = 1376.
    EXPECT_FLOAT_EQ(r.x, 2 * kDepth);
    EXPECT_FLOAT_EQ(r.y, 2 * kDepth);
    EXPECT_FLOAT_EQ(r.w, 2048 - 4 * kDepth);
    EXPECT_FLOAT_EQ(r.h, 1536 - 4 * kDepth);
    // One point lies a pixel inside the lower-left corner, the other a pixel left of the left
    // edge. A level left out of the chain would move the edge by 2 pixels and fail one of the
    // rectangle checks above.
    EXPECT_TRUE(inner->containsScreenPoint({2 * kDepth + 1, 2 * kDepth + 1}));
    EXPECT_FALSE(inner->containsScreenPoint({2 * kDepth - 1, 700}));
}

TEST(RectTransformTest, TurnsAndScalesAboutThePivotAndMirrorsWhenTurnedAboutY) {
    // A 100 x 50 rectangle centred on the canvas centre (512, 384), its lower-left corner at
    // (462, 359); where does one of its own points end up?
    struct Case {
        const char* name;
        Vec2 pivot;
        Vec3 euler, scale;
        // `point` is in the rectangle's own units measured from its pivot, and `canvas` is where
        // it must land. For the corner pivot at (462, 359), the point (100, 0) turned a quarter
        // becomes (0, 100), so it lands at (462, 459).
        Vec2 point, canvas;
    };
    const Case cases[] = {
        {"unturned", {0.5f, 0.5f}, {}, {1, 1, 1}, {50, 0}, {562, 384}},
        {"quarter turn about the centre", {0.5f, 0.5f}, {0, 0, 90}, {1, 1, 1}, {50, 0}, {512, 434}},
        {"half turn about z", {0.5f, 0.5f}, {0, 0, 180}, {1, 1, 1}, {50, 0}, {462, 384}},
        {"half turn about y mirrors", {0.5f, 0.5f}, {0, 180, 0}, {1, 1, 1}, {50, 0}, {462, 384}},
        {"scaled about the centre", {0.5f, 0.5f}, {}, {2, 1, 1}, {50, 0}, {612, 384}},
        {"quarter turn about the lower-left corner",
         {0, 0},
         {0, 0, 90},
         {1, 1, 1},
         {100, 0},
         {462, 459}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui(1024, 768);
        ui.load([&](GameObject& canvas) {
            auto& rt = canvas.createChild("R").addComponent<RectTransform>();
            rt.pivot = c.pivot;
            // The position places the pivot, so moving the pivot to the lower-left corner would
            // shift the rectangle. Placing that corner at (-50, -25) from the centre keeps the
            // unturned rectangle over the same area in every case.
            rt.setSizeAndPosition({100, 50}, c.pivot.x == 0 ? Vec2{-50, -25} : Vec2{});
            rt.transform().setLocalEulerAngles(c.euler);
            rt.transform().setLocalScale(c.scale);
            rt.transform().setLocalPosition({999, 999, 0});  // not used by rectangles
        });
        RectTransform* rt = ui.canvas->findChild("R")->getComponent<RectTransform>();
        Vec3 p = rt->canvasMatrix().apply({c.point.x, c.point.y, 0});
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3);
    }
}

TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightGeometrically) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The blend is on the logarithms of the two ratios. 4096 x 768 has ratios 4 and 1: match 0
    // takes the width's 4, match 1 the height's 1, and 0.5 gives 2, where a plain average would
    // give 2.5. 512 x 768 has 0.5 and 1, whose even blend is the square root of 0.5.
    const Case cases[] = {{1024, 768, 0.5f, 1}, {2048, 1536, 0.5f, 2}, {4096, 768, 0.5f, 2},
                          {4096, 768, 0.f, 4},  {4096, 768, 1.f, 1},   {512, 768, 0.5f, 0.70711f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match));
        Ui ui(c.w, c.h);
        ui.load([&](GameObject& canvas) {
            canvas.getComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        });
        Canvas* canvas = ui.canvas->getComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        // The canvas is the screen measured in canvas units, so a smaller scale makes it larger:
        // 512 pixels at 0.70711 are about 724 units.
        EXPECT_NEAR(canvas->size().x, c.w / c.scale, 1e-2);
    }
}

// --- images -----------------------------------------------------------------------------------

TEST(ImageTest, TiledImageStartsAtTheRectanglesOwnLowerLeftCorner) {
    // Tiles of 100 canvas units (a 100 px picture at 2x with 200 ppu, reference 100 ppu) in a
    // 250 x 150 rectangle at the centre of a 1024 x 768 screen: (387, 309) to (637, 459).
    struct Sample {
        int x, y;
        Rgba colour;
    };
    struct Case {
        const char* name;
        Vec3 euler;
        std::vector<Sample> samples;
    };
    // Each sample is 5 pixels from a tile or quadrant edge, so the filtering at an edge does not
    // decide its colour. In the upright case x 442 is 55 into the first tile and so green, 492 is
    // 5 into the second and red again, and 632 is 45 into the cut third one and still red.
    const Case cases[] = {
        {"upright: from the lower-left",
         {},
         {{392, 314, kRed},
          {442, 314, kGreen},
          {392, 364, kBlue},
          {442, 364, kYellow},
          {492, 314, kRed},
          {632, 454, kRed}}},
        {"half turn about z: from the top right",
         {0, 0, 180},
         {{632, 454, kRed},
          {582, 454, kGreen},
          {632, 404, kBlue},
          {532, 454, kRed},
          {392, 314, kRed}}},
        {"half turn about y: from the bottom right",
         {0, 180, 0},
         {{632, 314, kRed}, {582, 314, kGreen}, {632, 364, kBlue}, {532, 314, kRed}}},
    };
    // Snapped to whole pixels, and at the exact place (one wrapped copy sampled across the area).
    for (const Case& c : cases)
        for (bool subPixel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (subPixel ? ", sub-pixel" : ""));
            Ui ui(1024, 768);
            ui.load([&](GameObject& canvas) {
                RectTransform& rt = placed(canvas, "Tiled", {250, 150});
                // The turn is about the pivot in the middle, so the rectangle covers the same
                // pixels in all three cases. Just the corner from which the tiles are laid out
                // changes, and with it the way the picture faces.
                rt.transform().setLocalEulerAngles(c.euler);
                auto& img = rt.gameObject().addComponent<Image>();
                img.sprite = loadSprite("ui/quad");
                img.type = Image::Type::Tiled;
                img.subPixel = subPixel;
            });
            for (const Sample& s : c.samples) {
                Rgba got = ui.view.pixel(s.x, s.y);
                EXPECT_PRED2(near, got, s.colour) << str(got) << " at " << s.x << "," << s.y;
            }
            EXPECT_EQ(ui.view.pixel(380, 300).a, 0) << "nothing outside the rectangle";
            EXPECT_EQ(ui.stats().tiles, 6);  // 3 x 2 pieces, the far ones cut
        }
}

TEST(ImageTest, SubPixelImagesSitAtTheirFractionalPlace) {
    // The quad picture (200 pixels as decoded) is drawn one texel a pixel: tiled in 100-unit
    // tiles of a 100-unit rectangle, or stretched over a 200-unit one. Moved f pixels right,
    // its red and green quarters meet at x 437 + f, and the pixel that straddles that line
    // shows red and green in the share it covers of each, whether the picture is tiled or
    // stretched, upright or turned a hair off upright.
    struct Case {
        const char* name;
        Image::Type type;
        float size;
        float turn;  // degrees about z
    };
    const Case cases[] = {{"tiled", Image::Type::Tiled, 100.f, 0.f},
                          {"simple", Image::Type::Simple, 200.f, 0.f},
                          {"simple, turned 0.0001 degrees", Image::Type::Simple, 200.f, 1e-4f}};
    for (const Case& c : cases)
        for (float f : {0.f, 0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE(std::string(c.name) + ", moved " + std::to_string(f));
            Ui ui(1024, 768);
            ui.load([&](GameObject& canvas) {
                // The picture's centre goes to x 512 + f - 75 = 437 + f. Red meets green half-way
                // across the middle tile or picture, so both sizes have that line on the same
                // spot; row 364 is below the centre line at 384, in the red and green half.
                RectTransform& rt = placed(canvas, "Picture", {c.size, c.size}, {f - 75.f, 0});
                rt.transform().setLocalEulerAngles({0, 0, c.turn});
                auto& img = rt.gameObject().addComponent<Image>();
                img.sprite = loadSprite("ui/quad");
                img.type = c.type;
                img.subPixel = true;
            });
            const Rgba got = ui.view.pixel(437, 364);
            const auto share = [&](float k) { return static_cast<uint8_t>(std::lround(255 * k)); };
            // Pixel 437 spans 437 to 438 and the line is at 437 + f, so red covers f of it and
            // green the rest. For f = 0.25 that is 64 red and 191 green; for f = 0 the pixel is
            // all green.
            const Rgba want{share(f), share(1 - f), 0, 255};
            EXPECT_PRED2(near, got, want) << str(got);
            // Two pixels to either side the colour must be pure. Without this a picture blurred
            // over several pixels could still pass the check of the middle one.
            EXPECT_PRED2(near, ui.view.pixel(435, 364), kRed);
            EXPECT_PRED2(near, ui.view.pixel(439, 364), kGreen);
        }
}

TEST(ImageTest, TiledImageManyScreensWideDrawsOnlyTheTilesOnScreen) {
    // 128-unit tiles; 20 screens are 160 whole tiles, so the grid lines up with the screen's.
    struct Case {
        const char* name;
        Vec2 offsetMin, offsetMax;
        Vec3 euler;
    };
    const Case cases[] = {
        {"one screen", {0, 0}, {0, 0}, {}},
        {"20 screens to the left", {-20 * 1024, 0}, {0, 0}, {}},
        {"20 screens up, turned half about z", {0, 0}, {0, 20 * 768}, {0, 0, 180}},
        {"20 screens to the right, mirrored", {0, 0}, {20 * 1024, 0}, {0, 180, 0}},
        {"200 screens both ways", {-200 * 1024, -200 * 768}, {200 * 1024, 200 * 768}, {}},
    };
    for (const Case& c : cases)
        for (bool subPixel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (subPixel ? ", sub-pixel" : ""));
            Ui ui(1024, 768);
            ui.load([&](GameObject& canvas) {
                auto& rt = canvas.createChild("Raster").addComponent<RectTransform>();
                rt.setAnchors({0, 0}, {1, 1});
                rt.offsetMin = c.offsetMin;
                rt.offsetMax = c.offsetMax;
                // The pivot is the middle of the whole long rectangle, so a turn leaves it
                // covering the same area. Its size is a whole number of tiles both ways, so the
                // tiles still meet the screen's edges when they are laid out from another corner.
                rt.transform().setLocalEulerAngles(c.euler);
                auto& img = rt.gameObject().addComponent<Image>();
                img.sprite = loadSprite("ui/tile128");
                img.type = Image::Type::Tiled;
                img.subPixel = subPixel;
            });
            // The count must depend on the screen and not on the rectangle. The largest case is
            // 401 screens each way, 3208 x 2406 tiles or more than seven million, of which 8 x 6 =
            // 48 can be seen.
            EXPECT_EQ(ui.stats().tiles, 8 * 6);
            Rgba grey{128, 128, 128, 255};
            // Opposite corners of the screen are checked because a range of visible tiles that is
            // one short leaves its gap at the first or last row or column.
            EXPECT_PRED2(near, ui.view.pixel(0, 0), grey);
            EXPECT_PRED2(near, ui.view.pixel(1023, 767), grey);
        }
}

TEST(ImageTest, PlainImagesFillTheirRectangleAndNativeSizeFollowsPixelsPerUnit) {
    Ui ui(1024, 768);
    ui.load([](GameObject& canvas) {
        // An image without a sprite fills its rectangle with its colour. This one covers 262 to
        // 362 across, so the sample at x 250 is outside it.
        placed(canvas, "Colour", {100, 100}, {-200, 0}).gameObject().addComponent<Image>().color = {
            0, 1, 0, 1};
        auto& fitted =
            placed(canvas, "Fitted", {300, 100}, {200, 0}).gameObject().addComponent<Image>();
        fitted.sprite = loadSprite("ui/quad");
        fitted.preserveAspect = true;
    });
    EXPECT_PRED2(near, ui.view.pixel(312, 384), kGreen);
    EXPECT_EQ(ui.view.pixel(250, 384).a, 0);
    // The square picture fitted into 300 x 100 is 100 x 100 in the middle: (662..762, 334..434).
    EXPECT_PRED2(near, ui.view.pixel(667, 339), kRed);
    EXPECT_PRED2(near, ui.view.pixel(757, 429), kYellow);
    // These two points are 5 pixels outside the fitted picture but well inside the 300-wide
    // rectangle (562 to 862), so the space left over by keeping the aspect must stay empty.
    EXPECT_EQ(ui.view.pixel(657, 384).a, 0);
    EXPECT_EQ(ui.view.pixel(767, 384).a, 0);

    // Native size: 200 x 100 declared px at 100 ppu is 200 x 100 units; halving the reference
    // pixels per unit halves it.
    auto& wide = placed(*ui.canvas, "Wide", {10, 10}).gameObject().addComponent<Image>();
    wide.sprite = loadSprite("ui/wide");
    wide.setNativeSize();
    EXPECT_FLOAT_EQ(wide.getComponent<RectTransform>()->size().x, 200);
    EXPECT_FLOAT_EQ(wide.getComponent<RectTransform>()->size().y, 100);
    // The size in units is the declared pixels times the reference over the sprite's own pixels
    // per unit: 200 * 50 / 100 = 100. tileSize() follows the same rule, hence 100 * 50 / 100 = 50
    // for its height.
    ui.canvas->getComponent<CanvasScaler>()->referencePixelsPerUnit = 50;
    wide.setNativeSize();
    EXPECT_FLOAT_EQ(wide.getComponent<RectTransform>()->size().x, 100);
    EXPECT_FLOAT_EQ(wide.tileSize().y, 50);
}

TEST(ImageTest, ScaledFlatImagesDrawNothing) {
    Ui ui(256, 256);
    ui.load([](GameObject& canvas) {
        RectTransform& rt = placed(canvas, "Spiral", {200, 200});
        // A scale of 0 leaves the rectangle no area and its matrix no inverse, so nothing can be
        // mapped back from screen to picture. It has to be left out of the frame altogether, with
        // no tile counted and the pixel at its centre untouched.
        rt.transform().setLocalScale({0, 0, 0});
        auto& img = rt.gameObject().addComponent<Image>();
        img.sprite = loadSprite("ui/quad");
        img.type = Image::Type::Tiled;
    });
    EXPECT_EQ(ui.stats().tiles, 0);
    EXPECT_EQ(ui.view.pixel(128, 128).a, 0);
}

// --- canvases ---------------------------------------------------------------------------------

TEST(CanvasTest, CanvasesDrawBySortingOrderOverTheWorld) {
    struct Case {
        int orderA, orderB;
        Rgba top;  // canvas A is red and comes first in the scene, B is blue
    };
    // The higher order is drawn on top whichever canvas was made first. With equal orders the
    // later one in the scene wins, so 0 and 0 give blue. In the last case B's order is below 0,
    // which puts it behind the world while A stays in front.
    const Case cases[] = {{0, 1, kBlue}, {1, 0, kRed}, {0, 0, kBlue}, {5, -5, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orderA) + " vs " + std::to_string(c.orderB));
        QuietLog quiet;
        Fixtures f;
        // The configuration is borrowed from Ui without making one, since its load() builds a
        // single canvas and this test needs two in one scene.
        Engine engine(Ui::config(f, 64, 64));
        BufferView view(64, 64);
        engine.render().attachTarget(&view);
        engine.sceneRegistry().add("S", [&](Scene& s) {
            auto& cam = s.createObject("Camera").addComponent<Camera>();
            cam.backgroundColor = {0, 1, 0, 1};
            for (int i = 0; i < 2; ++i) {
                GameObject& canvas = s.createObject(i == 0 ? "A" : "B");
                canvas.addComponent<Canvas>().sortingOrder = i == 0 ? c.orderA : c.orderB;
                // Left half only: the right half shows the world.
                auto& rt = canvas.createChild("Left").addComponent<RectTransform>();
                rt.setAnchors({0, 0}, {0.5f, 1});
                rt.gameObject().addComponent<Image>().color =
                    i == 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
            }
        });
        engine.loadSceneAsync("S", false);
        engine.step(0.02);
        EXPECT_PRED2(near, view.pixel(10, 32), c.top) << str(view.pixel(10, 32));
        EXPECT_PRED2(near, view.pixel(50, 32), kGreen);
    }
}

TEST(CanvasTest, NegativeOrderCanvasesAreBackdropsBehindTheWorld) {
    QuietLog quiet;
    Fixtures f;
    Engine engine(Ui::config(f, 200, 100));
    BufferView view(200, 100);
    engine.render().attachTarget(&view);
    engine.sceneRegistry().add("S", [&](Scene& s) {
        auto& cam = s.createObject("Camera").addComponent<Camera>();
        cam.backgroundColor = {0, 1, 0, 1};
        auto& sprite = s.createObject("Sprite").addComponent<SpriteRenderer>();
        sprite.sprite = loadSprite("ui/wide");  // 2 x 1 units: 40 x 20 px at the centre
        // The picture is white, so the tint alone decides its colour and the sprite shows as pure
        // blue.
        sprite.color = {0, 0, 1, 1};
        auto canvasWith = [&](const char* name, int order, Vec2 anchorMax, Color colour) {
            GameObject& canvas = s.createObject(name);
            canvas.addComponent<Canvas>().sortingOrder = order;
            auto& rt = canvas.createChild("Image").addComponent<RectTransform>();
            rt.setAnchors({0, 0}, anchorMax);
            rt.gameObject().addComponent<Image>().color = colour;
        };
        // The HUD is made before the backdrop and still has to end up on top, so the sorting order
        // decides here and not the order of creation. Its anchors cover the left quarter, x 0 to
        // 50 of 200.
        canvasWith("HUD", 10, {0.25f, 1}, {1, 1, 0, 1});
        canvasWith("Backdrop", -100, {1, 1}, {1, 0, 0, 1});
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.02);
    EXPECT_PRED2(near, view.pixel(100, 50), kBlue);   // the world over the backdrop
    EXPECT_PRED2(near, view.pixel(150, 10), kRed);    // the backdrop over the camera's colour
    EXPECT_PRED2(near, view.pixel(10, 50), kYellow);  // the HUD over everything
}

TEST(CanvasTest, InactiveWidgetsAndDisabledImagesAreNotDrawn) {
    Ui ui(64, 64);
    ui.load([](GameObject& canvas) {
        auto& a = canvas.createChild("Off").addComponent<RectTransform>();
        a.setAnchors({0, 0}, {1, 1});
        a.gameObject().addComponent<Image>();
        // Two separate ways of hiding are tested: here the whole object is switched off, while
        // below only the Image component is. Each must keep its image out of the count.
        a.gameObject().setActive(false);
        auto& b = canvas.createChild("Disabled").addComponent<RectTransform>();
        b.setAnchors({0, 0}, {1, 1});
        b.gameObject().addComponent<Image>().setEnabled(false);
    });
    EXPECT_EQ(ui.stats().images, 0);
    EXPECT_EQ(ui.view.pixel(32, 32).a, 0);
    ui.canvas->findChild("Off")->setActive(true);
    // The counts and pixels belong to the last frame drawn, so the change shows only after another
    // step. One image is then counted, as the disabled one stays out.
    ui.engine.step(0.02);
    EXPECT_EQ(ui.stats().images, 1);
    EXPECT_EQ(ui.view.pixel(32, 32).a, 255);
}

// --- text -------------------------------------------------------------------------------------

TEST(TextTest, ChineseTextRendersRealGlyphsIntoABuffer) {
    // Two different words must give two different pictures: missing glyphs would all draw the
    // same box.
    auto render = [](const char* words) {
        Ui ui(320, 120);
        ui.load([&](GameObject& canvas) {
            // Making the reference equal to the screen gives scale 1, so the font is 40 pixels
            // high. With the 1024 x 768 reference the scale here would be about 0.22 and the text
            // under 9 pixels, too small to tell glyphs apart well.
            canvas.getComponent<CanvasScaler>()->referenceResolution = {320, 120};
            auto& t = placed(canvas, "Label", {300, 100}).gameObject().addComponent<Text>();
            t.setText(words);
            t.fontSize = 40;
            t.color = Color::white();
        });
        EXPECT_EQ(ui.stats().texts, 1);
        std::vector<uint8_t> alpha;
        int covered = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x) {
                // The alpha values are collected row by row for the whole screen, so two pictures
                // compare equal only if they match in every pixel.
                alpha.push_back(ui.view.pixel(x, y).a);
                covered += alpha.back() > 0;
            }
        EXPECT_GT(covered, 200) << words;
        EXPECT_EQ(ui.view.pixel(0, 0).a, 0);
        EXPECT_EQ(ui.view.pixel(319, 119).a, 0);
        return alpha;
    };
    // The first two have the same four characters in another order, and the third has four others.
    // All have the same length, so if glyphs were missing the three would be the same row of boxes
    // and the comparisons below would fail.
    std::vector<uint8_t> a = render("剩余时间"), b = render("时间剩余"), c = render("游戏结束");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
}

TEST(TextTest, ThePictureIsMadeOnlyWhenTextColourSizeOrWrapWidthChange) {
    Ui ui(400, 200);
    ui.load([](GameObject& canvas) {
        auto& t = placed(canvas, "Label", {300, 80}).gameObject().addComponent<Text>();
        t.setText("00:59");
    });
    Text* text = ui.canvas->findChild("Label")->getComponent<Text>();
    EXPECT_EQ(ui.stats().textsRasterised, 1);
    struct Step {
        const char* name;
        std::function<void()> change;
        int rasterised;
    };
    // The steps run in this order on one engine, and each starts from what the one before left.
    // "The same colour again" means something only straight after the step that set that colour.
    const Step steps[] = {
        {"nothing changed", [] {}, 0},
        {"colour",
         [&] {
             text->color = {1, 0, 0, 1};
         },
         1},
        {"the same colour again",
         [&] {
             text->color = {1, 0, 0, 1};
         },
         0},
        {"the same text again", [&] { text->setText("00:59"); }, 0},
        {"new text", [&] { text->setText("00:58"); }, 1},
        {"font size", [&] { text->fontSize = 20; }, 1},
        {"screen size (scale)", [&] { ui.engine.setScreen(800, 400, false); }, 1},
        {"wrap width",
         [&] {
             text->getComponent<RectTransform>()->setSizeAndPosition({200, 80}, {});
         },
         1},
        {"nothing again", [] {}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        ui.engine.step(0.02);
        EXPECT_EQ(ui.stats().textsRasterised, s.rasterised);
        // The text is drawn in each frame, also when no picture was made for it: then the one from
        // before is used again.
        EXPECT_EQ(ui.stats().texts, 1);
    }
}

TEST(TextTest, AlignmentPlacesTheTextInsideItsRectangle) {
    // Rectangle (12..312, 10..110) on a 324 x 120 screen; the text is far narrower and lower.
    struct Case {
        Text::Align align;
        bool left, right, top, bottom;  // which margins of the rectangle show ink
    };
    const Case cases[] = {
        {Text::Align::UpperLeft, true, false, true, false},
        {Text::Align::MiddleCenter, false, false, false, false},
        {Text::Align::LowerRight, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Ui ui(324, 120);
        ui.load([&](GameObject& canvas) {
            // Scale 1 again, so the rectangle's units are pixels and the margins searched below
            // can be given as pixel ranges.
            canvas.getComponent<CanvasScaler>()->referenceResolution = {324, 120};
            auto& t = placed(canvas, "Label", {300, 100}).gameObject().addComponent<Text>();
            t.setText("HI");
            t.fontSize = 30;
            t.color = Color::white();
            t.alignment = c.align;
        });
        // Tells whether any pixel of the area has been drawn on. The upper bounds are left out, so
        // neighbouring areas such as 0 to 12 and 12 to 82 share no pixel.
        auto ink = [&](int x0, int x1, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (ui.view.pixel(x, y).a) return true;
            return false;
        };
        EXPECT_EQ(ink(12, 82, 10, 110), c.left);
        EXPECT_EQ(ink(242, 312, 10, 110), c.right);
        // Pixel rows count from the bottom, so the rows from 80 up to 110 are the upper margin of
        // the rectangle and those from 10 to 40 the lower one.
        EXPECT_EQ(ink(12, 312, 80, 110), c.top);
        EXPECT_EQ(ink(12, 312, 10, 40), c.bottom);
        EXPECT_FALSE(ink(0, 12, 0, 120) || ink(312, 324, 0, 120));
    }
}

// --- buttons ----------------------------------------------------------------------------------

namespace {

/// Records what the game sees of the pointer each frame.
struct PointerProbe : Component {
    std::vector<uint64_t> downFrames;
    void update() override {
        // pointerDown() is expected to hold just in the frame where the press begins. A press held
        // over several frames therefore leaves a single entry, and the frame number tells which.
        if (Engine::current().input().pointerDown())
            downFrames.push_back(Engine::current().frameCount());
    }
};

struct ClickCounter : Component {
    int clicks = 0;
    void onClick() { ++clicks; }
    // A second method on the same component, so that removing a listener can be shown to compare
    // the method as well as the object.
    void other() {}
};

}  // namespace

TEST(ButtonTest, ClicksOnReleaseOverItWhenThePressBeganOverIt) {
    // The button covers (412..612, 334..434) of a 1024 x 768 screen.
    const Vec2 in{512, 384}, out{100, 100}, edge{611, 433};
    struct Case {
        const char* name;
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"pressed and released over it", in, in, true, 1},
        {"pressed in the middle, released at the corner", in, edge, true, 1},
        {"released outside", in, out, true, 0},
        {"pressed outside, released over it", out, in, true, 0},
        {"never over it", out, out, true, 0},
        {"not interactable", in, in, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui(1024, 768);
        ScriptedInput script;
        // Loading uses up frame 1. The loop below runs frames 2 to 5, with the press in frame 3
        // and the button held after it, and the single step after the loop is frame 6, the
        // release.
        script.pressAt(3, c.press).releaseAt(6, c.release);
        ui.engine.input().setSource(&script);
        ui.load([&](GameObject& canvas) {
            canvas.addComponent<PointerProbe>();
            GameObject& o = placed(canvas, "Button", {200, 100}).gameObject();
            o.addComponent<Button>().interactable = c.interactable;
            o.addComponent<ClickCounter>();
        });
        GameObject* o = ui.canvas->findChild("Button");
        auto* counter = o->getComponent<ClickCounter>();
        o->getComponent<Button>()->addListener(counter, &ClickCounter::onClick);
        for (int frame = 2; frame <= 5; ++frame) ui.engine.step(0.02);
        EXPECT_EQ(counter->clicks, 0) << "no click on the press";
        ui.engine.step(0.02);
        EXPECT_EQ(counter->clicks, c.clicks);
        // The press is the game's too, over the button or not.
        EXPECT_EQ(ui.canvas->getComponent<PointerProbe>()->downFrames, std::vector<uint64_t>{3});
        // The engine has only a pointer to the script, and the script is declared after `ui` and
        // so is destroyed first. Taking it out here keeps the engine from holding a pointer to a
        // dead object.
        ui.engine.input().setSource(nullptr);
    }
}

TEST(ButtonTest, HitTestFollowsATurnedButton) {
    // 200 x 40, turned a quarter: it covers (492..532, 284..484) on screen.
    Ui ui(1024, 768);
    ui.load([](GameObject& canvas) {
        RectTransform& rt = placed(canvas, "Button", {200, 40});
        rt.transform().setLocalEulerAngles({0, 0, 90});
    });
    RectTransform* rt = ui.canvas->findChild("Button")->getComponent<RectTransform>();
    // This point is 86 above the centre, which only the turned button reaches, as upright it is 20
    // high on either side. The next one is 88 to the right, where only the upright button would
    // be.
    EXPECT_TRUE(rt->containsScreenPoint({512, 470}));
    EXPECT_FALSE(rt->containsScreenPoint({600, 384}));
    // Even the button's own centre must miss now. With scale 0 the point cannot be turned back
    // into the rectangle's units, and that has to count as outside.
    rt->transform().setLocalScale({0, 0, 0});  // shrunk away
    EXPECT_FALSE(rt->containsScreenPoint({512, 384}));
}

TEST(ButtonTest, HitTestFollowsTheScreenAndTheRectangleChangingBetweenPresses) {
    // 100 x 50 canvas units at the canvas's upper-right corner. At 1024 x 768 (scale 1) it
    // covers (924..1024, 718..768) on screen; at 2048 x 1536 (scale 2) (1848..2048, 1436..1536);
    // moved 200 units left, (1448..1648, 1436..1536).
    Ui ui(1024, 768);
    ScriptedInput script;
    const Vec2 oldCorner{1000, 740}, newCorner{2000, 1500}, moved{1550, 1500};
    // The taps are three frames apart so that each has ended before the next starts. The test
    // reads the count one frame after each tap and makes its changes in the gaps.
    script.tapAt(3, oldCorner).tapAt(6, oldCorner).tapAt(9, newCorner);
    script.tapAt(12, newCorner).tapAt(15, moved);
    ui.engine.input().setSource(&script);
    ui.load([](GameObject& canvas) {
        GameObject& o = canvas.createChild("Button");
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors({1, 1}, {1, 1});
        rt.pivot = {1, 1};
        rt.setSizeAndPosition({100, 50}, {0, 0});
        o.addComponent<Button>();
        o.addComponent<ClickCounter>();
    });
    // With drawing off, no frame refreshes the layout for the hit test. The rectangle must be
    // right because it is asked for, not because it was drawn a moment ago.
    ui.engine.setRenderingEnabled(false);
    GameObject* o = ui.canvas->findChild("Button");
    auto* counter = o->getComponent<ClickCounter>();
    o->getComponent<Button>()->addListener(counter, &ClickCounter::onClick);
    // Runs on to the given frame, counted from the start of the engine, and not for a number of
    // further frames. The argument can so be compared directly with the frames in the script.
    auto clicksAfter = [&](uint64_t frame) {
        while (ui.engine.frameCount() < frame) ui.engine.step(0.02);
        return counter->clicks;
    };
    EXPECT_EQ(clicksAfter(4), 1) << "at the corner of the first screen";
    ui.engine.setScreen(2048, 1536, false);
    EXPECT_EQ(clicksAfter(7), 1) << "where the corner was";
    EXPECT_EQ(clicksAfter(10), 2) << "at the corner of the larger screen";
    auto* rt = o->getComponent<RectTransform>();
    // Both offsets move together, so the width stays 100 units. At scale 2 the 200 units are 400
    // pixels, which takes the left edge from 1848 to 1448 and leaves the tap at x 2000 outside.
    rt->offsetMin.x -= 200;
    rt->offsetMax.x -= 200;
    EXPECT_EQ(clicksAfter(13), 2) << "where the moved button was";
    EXPECT_EQ(clicksAfter(16), 3) << "where it is now";
    ui.engine.input().setSource(nullptr);
}

TEST(ButtonTest, ANestedButtonFollowsItsPanelChangedByCodeOrByItsFields) {
    // A 400 x 200 panel centred on the canvas, under an object without a rectangle; the 100 x 50
    // button sits 10 units in from the panel's lower-left corner: canvas (322..422, 294..344).
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each works only on the panel it is given.
        void (*change)(RectTransform& panel);
        Rect canvasRect;  // where the button is then, canvas units
    };
    // clang-format off
    const Case cases[] = {
        {"as built", [](RectTransform&) {}, {322, 294, 100, 50}},
        {"panel moved by its fields", [](RectTransform& p) {
             p.offsetMin.x += 100;
             p.offsetMax.x += 100; }, {422, 294, 100, 50}},
        {"panel stretched over the canvas by its fields", [](RectTransform& p) {
             p.anchorMin = {0, 0};
             p.anchorMax = {1, 1};
             p.offsetMin = p.offsetMax = {0, 0}; }, {10, 10, 100, 50}},
        {"panel half turned", [](RectTransform& p) {
             // A half turn about the centre (512, 384) takes x to 1024 - x and y to 768 - y. The
             // button's far corner (422, 344) so becomes the near one, (602, 424). Mirroring
             // changes x alone and keeps y at 294.
             p.transform().setLocalEulerAngles({0, 0, 180}); }, {602, 424, 100, 50}},
        {"panel mirrored", [](RectTransform& p) {
             p.transform().setLocalEulerAngles({0, 180, 0}); }, {602, 294, 100, 50}},
        {"panel scaled", [](RectTransform& p) {
             // Distances from the centre double: 512 - 2 * 190 = 132 and 384 - 2 * 90 = 204. The
             // button doubles in size with them.
             p.transform().setLocalScale({2, 2, 1}); }, {132, 204, 200, 100}},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (float scale : {1.f, 2.f}) {  // canvas units to pixels
            SCOPED_TRACE(std::string(c.name) + (scale == 1.f ? ", scale 1" : ", scale 2"));
            Ui ui(static_cast<int>(1024 * scale), static_cast<int>(768 * scale));
            ui.load([](GameObject& canvas) {
                // The holder has no rectangle of its own, so the panel must lay out in the canvas
                // as if it were a direct child. Otherwise the positions in the table would not
                // hold.
                GameObject& holder = canvas.createChild("Holder");
                RectTransform& panel = placed(holder, "Panel", {400, 200});
                auto& button =
                    panel.gameObject().createChild("Button").addComponent<RectTransform>();
                button.setAnchors({0, 0}, {0, 0});
                button.pivot = {0, 0};
                button.setSizeAndPosition({100, 50}, {10, 10});
                button.gameObject().addComponent<Button>();
                button.gameObject().addComponent<ClickCounter>();
            });
            ui.engine.setRenderingEnabled(false);
            GameObject* o = ui.canvas->find("Holder/Panel/Button");
            auto* counter = o->getComponent<ClickCounter>();
            o->getComponent<Button>()->addListener(counter, &ClickCounter::onClick);
            // The change is made after the first frame has laid everything out, and the rectangle
            // is read before another frame runs. A layout kept from that frame must not be used
            // again.
            c.change(*ui.canvas->find("Holder/Panel")->getComponent<RectTransform>());

            const Rect r = o->getComponent<RectTransform>()->screenRect();
            EXPECT_NEAR(r.x, c.canvasRect.x * scale, 1e-3);
            EXPECT_NEAR(r.y, c.canvasRect.y * scale, 1e-3);
            EXPECT_NEAR(r.w, c.canvasRect.w * scale, 1e-3);
            EXPECT_NEAR(r.h, c.canvasRect.h * scale, 1e-3);
            // A tap inside clicks; taps just beside it, or where it was built, do not.
            const Vec2 centre = c.canvasRect.center() * scale;
            // Five units to the right of the button's present right edge and level with its
            // middle, close enough to catch a hit area that is slightly off.
            const Vec2 beside{(c.canvasRect.xMax() + 5) * scale, centre.y};
            ScriptedInput script;
            script.tapAt(ui.engine.frameCount() + 1, beside)
                .tapAt(ui.engine.frameCount() + 4, Vec2{372, 319} * scale)
                .tapAt(ui.engine.frameCount() + 7, centre);
            ui.engine.input().setSource(&script);
            // The three taps start 1, 4 and 7 frames from now, so nine steps leave the last one
            // time to end as well.
            for (int i = 0; i < 9; ++i) ui.engine.step(0.02);
            // (372, 319) is the middle of the button as it was built. Only in the first case is
            // the button still there, so that tap counts as a second click; in the others it must
            // do nothing.
            const bool builtThere = c.canvasRect.contains({372, 319});
            EXPECT_EQ(counter->clicks, builtThere ? 2 : 1);
            ui.engine.input().setSource(nullptr);
        }
    }
}

TEST(ButtonTest, ListenersRunInOrderAndCanBeRemovedEvenWhileClicking) {
    Ui ui(64, 64);
    ui.load([](GameObject& canvas) {
        GameObject& o = placed(canvas, "Button", {10, 10}).gameObject();
        o.addComponent<Button>();
        o.addComponent<ClickCounter>();
    });
    GameObject* o = ui.canvas->findChild("Button");
    Button* button = o->getComponent<Button>();
    ClickCounter* counter = o->getComponent<ClickCounter>();
    std::vector<std::string> calls;
    ListenerId once = 0;
    // The listener needs its own id, which exists only once addListener has returned. It therefore
    // captures the variable by reference and reads it when it runs. Removing itself during the
    // click must not make the click skip the listeners after it.
    once = button->addListener([&] {
        calls.push_back("once");
        button->removeListener(once);
    });
    button->addListener(counter, &ClickCounter::onClick);
    // The same pair added twice makes two entries, so one click adds 2 to the counter.
    button->addListener(counter, &ClickCounter::onClick);
    button->addListener(counter, &ClickCounter::other);
    // It stands before the last listener on purpose: "last" can be called only if the exception is
    // caught for this one listener and the click goes on. The message is then looked for in the
    // log.
    button->addListener([&] { throw std::runtime_error("listener failed"); });
    button->addListener([&] { calls.push_back("last"); });
    EXPECT_EQ(button->listenerCount(), 6u);

    LogCapture log;
    button->click();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"once", "last"}));  // a throwing listener stops only itself
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_TRUE(log.contains("listener failed"));
    EXPECT_EQ(button->listenerCount(), 5u);

    button->removeListener(counter, &ClickCounter::onClick);  // both entries of that pair
    button->click();
    EXPECT_EQ(counter->clicks, 2);
    // Five were left after "once" took itself out. Removing both onClick entries leaves three:
    // other, the throwing one and "last". The entry for other stays although it is on the same
    // component.
    EXPECT_EQ(button->listenerCount(), 3u);
    EXPECT_EQ(calls.back(), "last");
}

TEST(ButtonTest, ListenersOfDestroyedComponentsAreSkipped) {
    Ui ui(64, 64);
    ui.load([](GameObject& canvas) {
        placed(canvas, "Button", {10, 10}).gameObject().addComponent<Button>();
        canvas.createChild("Listener").addComponent<ClickCounter>();
    });
    Button* button = ui.canvas->findChild("Button")->getComponent<Button>();
    button->addListener(ui.canvas->findChild("Listener")->getComponent<ClickCounter>(),
                        &ClickCounter::onClick);
    ui.engine.destroy(*ui.canvas->findChild("Listener"));
    ui.engine.step(0.02);
    // The count is read one frame after the destruction was asked for. By then the entry bound to
    // the destroyed component no longer counts, though nobody removed it.
    EXPECT_EQ(button->listenerCount(), 0u);
    button->click();  // must not reach freed memory (ASan watches)
}

TEST(ButtonTest, CopiesKeepTheSetUpListenersPointedIntoTheCopy) {
    Ui ui(64, 64);
    int fromSetUp = 0, fromRunTime = 0;
    ui.load([&](GameObject& canvas) {
        // A template as a scene file builds it: its button calls a counter inside the template.
        GameObject& prefab = canvas.scene()->createTemplate("Prefab");
        prefab.addComponent<RectTransform>();
        auto& counter = prefab.addComponent<ClickCounter>();
        auto& b = prefab.addComponent<Button>();
        // Bound to a component inside the template, so each copy has to point this listener at its
        // own counter. If it were copied as it is, clicks on a copy would be counted in the
        // template.
        b.addListener(&counter, &ClickCounter::onClick);
        // This one has no component to point elsewhere, so the copies share it, and clicks on any
        // of them add to the same variable.
        b.addListener([&] { ++fromSetUp; });
    });
    GameObject& prefab = *ui.engine.activeScene()->templates().front();
    GameObject* first = ui.engine.instantiate(prefab, ui.canvas);
    // Added to a live object after the scene was built, so it belongs to this one button and must
    // not be handed on when the object is copied.
    first->getComponent<Button>()->addListener([&] { ++fromRunTime; });
    first->getComponent<Button>()->click();
    EXPECT_EQ(first->getComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(prefab.getComponent<ClickCounter>()->clicks, 0);
    EXPECT_EQ(fromSetUp, 1);
    EXPECT_EQ(fromRunTime, 1);

    // A copy made from a copy, to show that the listeners from the set-up survive a second round
    // and are again pointed at the new object rather than at `first`.
    GameObject* second = ui.engine.instantiate(*first, ui.canvas);
    EXPECT_EQ(second->getComponent<Button>()->listenerCount(), 2u);  // not the run-time one
    second->getComponent<Button>()->click();
    // The count is run-time state: the copy's starts at 0 and counts its own click.
    EXPECT_EQ(second->getComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(first->getComponent<ClickCounter>()->clicks, 1);
    // One call from the click on the first copy and one from the second. The run-time listener
    // stays at 1, as only the first copy has it.
    EXPECT_EQ(fromSetUp, 2);
    EXPECT_EQ(fromRunTime, 1);
}
