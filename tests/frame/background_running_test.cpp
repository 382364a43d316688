/*
 * Loads a scene holding a tiled ground image with a spiral child, hands the BackgroundRunning
 * component a configuration, and checks what it shows and how it moves. Type ids 0 to 3 slide one
 * edge of the ground's rect, while 4 and 5 turn the spiral picture over a plain ground. A test
 * first calls loadRaster, then finds the component through raster(), and the movement tests
 * advance it with step(). The closing tests cover which picture names load and which are logged.
 */
#include "frame/background_running.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/render/sprite.h"
#include "frame/frame_fixture.h"
#include "frame/raster_wrap.h"

namespace {

using frame_test::FrameTest;

class RasterTest : public FrameTest {
protected:
    /// Loads "Raster": a canvas (pixels per unit 100) with the ground image and its spiral child.
    /// The raster takes `config` as its scene builder hands it over (none: its own values).
    void loadRaster(std::optional<ReceiveLocalData> config) {
        // The builder keeps its own copy of the configuration, because it may run after this
        // statement has ended. Looping tests add "Raster" again for each case and rely on the
        // newest builder being the one that loads.
        engine().sceneRegistry().add("Raster", [config = std::move(config)](engine::Scene& s) {
            engine::GameObject& canvas = frame_test::makeCanvas(s);
            engine::GameObject& ground = frame_test::uiChild(canvas, "BackgroundRunning");
            auto& image = ground.addComponent<engine::Image>();
            image.type = engine::Image::Type::Tiled;
            // The half alpha lets the spiral tests tell a kept alpha from one overwritten by the
            // ground colour, whose own alpha is 1.
            image.color = engine::Color{1, 1, 1, 0.5f};
            frame_test::uiChild(ground, "Spiral").addComponent<engine::Image>();
            auto& raster = ground.addComponent<BackgroundRunning>();
            if (config) raster.TakeConfig(*config);
        });
        loadNow("Raster");
    }
    BackgroundRunning& raster() { return *engine().findObjectOfType<BackgroundRunning>(); }
    float pixelsPerUnit() { return engine().findObjectOfType<engine::CanvasScaler>()->referencePixelsPerUnit; }

    static ReceiveLocalData config(int typeId, std::string name, float speed) {
        ReceiveLocalData d;
        d.SceneTime = 60;
        d.SceneName = "Raster";
        d.RasterTypeID = typeId;
        d.RasterName = std::move(name);
        d.RasterSpeed = speed;
        return d;
    }
};

constexpr const char* kTypeLog = "游戏背景光栅数据出错，请检查！";
constexpr const char* kSpeedLog = "游戏背景光栅速度出错，请检查！";

TEST_F(RasterTest, ValidatesTheConfiguration) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int typeId;
        const char* name;
        float speed;
        BGType gType;
        // An accepted speed gains 200, so 180 gives 380 and 0 gives 200; a refused one leaves 350
        // in force.
        float speedInForce;
        bool typeLogged, speedLogged;
        const char* texture;
        float ppu;
    };
    // Type and speed are judged separately: type 6 falls back to Top yet keeps its speed of 380,
    // and speed -0.5 falls back to 350 yet keeps Right. The rows with 400 and 400.5, and with 0
    // and -0.5, fix both ends of the accepted range. The last row shows the blockette_ prefix
    // leaving the texture name and the pixels per unit dropping from 100 to 50.
    const std::vector<Case> cases = {
        {2, "stripes_blue", 180, BGType::Left, 380, false, false, "stripes_blue", 100},
        {6, "stripes_blue", 180, BGType::Top, 380, true, false, "stripes_blue", 100},
        {-1, "stripes_blue", 180, BGType::Top, 380, true, false, "stripes_blue", 100},
        {5, "stripes_blue", 400, BGType::Reverse, 600, false, false, "stripes_blue", 100},
        {0, "stripes_blue", 400.5f, BGType::Top, 350, false, true, "stripes_blue", 100},
        {1, "stripes_blue", 0, BGType::Down, 200, false, false, "stripes_blue", 100},
        {3, "stripes_blue", -0.5f, BGType::Right, 350, false, true, "stripes_blue", 100},
        {3, "stripes_blue", nan, BGType::Right, 350, false, true, "stripes_blue", 100},
        {4, "blockette_stripes_blue", 50, BGType::Forward, 250, false, false, "stripes_blue", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typeId) + " " + c.name + " " + std::to_string(c.speed));
        engine::LogCapture log;
        loadRaster(config(c.typeId, c.name, c.speed));
        EXPECT_EQ(raster().gType, c.gType);
        EXPECT_FLOAT_EQ(raster().BGSpeed, c.speedInForce);
        EXPECT_EQ(log.has(kTypeLog), c.typeLogged);
        EXPECT_EQ(log.has(kSpeedLog), c.speedLogged);
        EXPECT_EQ(raster().TextureName, c.texture);
        EXPECT_FLOAT_EQ(pixelsPerUnit(), c.ppu);
    }
}

// The defaults are not the fallbacks for bad input: without a configuration the type is Left,
// whereas a bad type id gives Top. The 350 stands without the 200 added to a configured speed.
TEST_F(RasterTest, WithoutConfigurationItsOwnValuesStand) {
    loadRaster(std::nullopt);
    EXPECT_EQ(raster().gType, BGType::Left);
    EXPECT_FLOAT_EQ(raster().BGSpeed, 350.f);
    EXPECT_EQ(raster().TextureName, "thebigsquare_blackandred");
    ASSERT_NE(raster().img_BG->sprite, nullptr);
}

TEST_F(RasterTest, GroundColourTestsTheSuffixesInOrder) {
    struct Case {
        const char* name;
        engine::Color colour;
    };
    // Blue beats black in either order, so x_blue_black and x_black_blue both give blue. The
    // ending blackandwhite gives white although it contains black, while blackandred gives black.
    // Red has no colour of its own, so x_red gets white.
    const std::vector<Case> cases = {
        {"dots_blackandwhite", {1, 1, 1, 1}}, {"x_blue_black", {0, 0, 1, 1}}, {"x_black_blue", {0, 0, 1, 1}},
        {"x_green", {0, 1, 0, 1}},            {"x_black", {0, 0, 0, 1}},      {"thebigsquare_blackandred", {0, 0, 0, 1}},
        {"x_red", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(BackgroundRunning::GroundColor(c.name), c.colour) << c.name;
}

TEST_F(RasterTest, SpiralKindsShowThePictureOverAPlainGround) {
    for (int typeId : {4, 5}) {
        SCOPED_TRACE(typeId);
        loadRaster(config(typeId, "blockette_stripes_blue", 100));
        engine::Image* ground = raster().img_BG.get();
        engine::Image* spiral = raster().img_Spiral.get();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(spiral, nullptr);
        EXPECT_EQ(ground->sprite, nullptr);
        EXPECT_EQ(ground->color, (engine::Color{0, 0, 1, 0.5f}));  // blue, the image's alpha kept
        ASSERT_NE(spiral->sprite, nullptr);
        const engine::Vec3 k = spiral->transform().localScale();
        EXPECT_GE(k.x, 1.2f);
        EXPECT_LE(k.x, 1.7f);
        EXPECT_EQ(k, (engine::Vec3{k.x, k.x, 1.f}));
        // 300 degrees per second, clockwise for 4 and counter-clockwise for 5.
        const float before = spiral->transform().localEulerAngles().z;
        // The configured 100 plus 200 makes the 300, so a quarter second turns the spiral by 75.
        // The difference is taken raw, with no correction for an angle passing 0 or 360.
        step(1, 0.25);
        const float turned = spiral->transform().localEulerAngles().z - before;
        EXPECT_NEAR(turned, typeId == 4 ? -75.f : 75.f, 1e-3f);
    }
}

TEST_F(RasterTest, SpiralScaleCoversItsRange) {
    float lo = 2.f, hi = 0.f;
    // Each load draws a new scale. If the draws are uniform, all 40 miss the strip from 1.2 to 1.3
    // with a chance of 0.8^40, about 0.00013, and likewise the strip from 1.6 to 1.7.
    for (int i = 0; i < 40; ++i) {
        loadRaster(config(4, "spiral_blue", 100));
        const float k = raster().img_Spiral->transform().localScale().x;
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    EXPECT_GE(lo, 1.2f);
    EXPECT_LE(hi, 1.7f);
    EXPECT_LT(lo, 1.3f);  // a fixed value would pass the bounds above
    EXPECT_GT(hi, 1.6f);
}

TEST_F(RasterTest, SlidingKindsMoveTheEdgeAtTheTilingCorner) {
    struct Case {
        int typeId;
        engine::Vec3 rotation;
        engine::Vec2 offsetMin, offsetMax;  // after one 0.25 s frame at 100 + 200 units/s
    };
    // In each row the rect grows outward by 300 * 0.25 = 75: offsetMax rises for 0 and 3,
    // offsetMin falls for 1 and 2. Types 0 and 3 also turn the ground by 180 degrees, about z and
    // y respectively.
    const std::vector<Case> cases = {
        {0, {0, 0, 180}, {0, 0}, {0, 75}},
        {1, {0, 0, 0}, {0, -75}, {0, 0}},
        {2, {0, 0, 0}, {-75, 0}, {0, 0}},
        {3, {0, 180, 0}, {0, 0}, {75, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        loadRaster(config(c.typeId, "stripes_blue", 100));
        auto* rect = raster().rectTransform.get();
        ASSERT_NE(rect, nullptr);
        rect->offsetMin = {0, 0};
        rect->offsetMax = {0, 0};
        step(1, 0.25);
        EXPECT_EQ(raster().transform().localEulerAngles(), c.rotation);
        EXPECT_EQ(rect->offsetMin, c.offsetMin);
        EXPECT_EQ(rect->offsetMax, c.offsetMax);
        EXPECT_EQ(raster().img_Spiral->transform().localScale(), (engine::Vec3{0, 0, 0}));
        ASSERT_NE(raster().img_BG->sprite, nullptr);
    }
}

// Each sliding kind wraps its moving offset back once it has moved the largest whole number of
// drawn tile periods in 20 times its own reference size (the vertical kinds the height, the
// horizontal ones the width), keeping what the frame moved beyond; the moving offset's other
// coordinate is cleared and the other offset is left alone. The sizes differ here (and from their
// defaults), so a kind that measured by the other one, or by a fixed number, wraps elsewhere.
TEST_F(RasterTest, EachSlidingKindWrapsAtWholeTilePeriodsOfItsReferenceSize) {
    // Twenty times these sizes gives 20000 and 12000. With a tile period of 512, for example, a
    // vertical kind would wrap at 23 * 512 = 11776 and a horizontal one at 39 * 512 = 19968.
    constexpr float kWidth = 1000.f, kHeight = 600.f;
    constexpr float kFrame = 75.f;  // one 0.25 s frame at 100 + 200 units/s
    struct Case {
        int typeId;
        const char* kind;
        bool upperRight;  // moves offsetMax, else offsetMin
        bool vertical;    // moves y, else x
        float sign;       // grows or shrinks
        float reference;  // the size it wraps within 20 times
    };
    const Case cases[] = {
        {0, "Top", true, true, +1.f, kHeight},
        {1, "Down", false, true, -1.f, kHeight},
        {2, "Left", false, false, -1.f, kWidth},
        {3, "Right", true, false, +1.f, kWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        loadRaster(config(c.typeId, "stripes_blue", 100));
        raster().widht = kWidth;
        raster().height = kHeight;
        auto* rect = raster().rectTransform.get();
        ASSERT_NE(rect, nullptr);
        const engine::Vec2 laid = raster().img_BG->laidTileSize();
        const float period = c.vertical ? laid.y : laid.x;
        ASSERT_GT(period, 0.f);
        const float wrap = RasterWrapDistance(raster());
        // Together these three checks leave one possible value: a whole number of periods, at most
        // 20 times the reference and less than one period below it.
        EXPECT_LE(wrap, 20.f * c.reference);
        EXPECT_GT(wrap, 20.f * c.reference - period);
        EXPECT_NEAR(wrap / period, std::round(wrap / period), 1e-4);

        engine::Vec2& moving = c.upperRight ? rect->offsetMax : rect->offsetMin;
        engine::Vec2& still = c.upperRight ? rect->offsetMin : rect->offsetMax;
        const float limit = c.sign * wrap;
        // The coordinates not being moved get non-zero values: the 7 must be cleared by a wrap,
        // and the 3 and 4 must survive it.
        auto place = [&](float at) {
            still = {3.f, 4.f};
            moving = c.vertical ? engine::Vec2{7.f, at} : engine::Vec2{at, 7.f};
        };
        auto along = [&] { return c.vertical ? moving.y : moving.x; };
        auto across = [&] { return c.vertical ? moving.x : moving.y; };

        // One frame short of the limit: no wrap; the next frame crosses it by 50 and wraps,
        // the pattern 50 further on.
        place(limit - c.sign * (kFrame + 25.f));
        step(1, 0.25);
        EXPECT_FLOAT_EQ(along(), limit - c.sign * 25.f) << "wrapped a frame early";
        step(1, 0.25);
        // The remainder is left over from values in the thousands, where neighbouring floats lie
        // about 0.001 to 0.002 apart, hence the loose tolerance.
        EXPECT_NEAR(along(), c.sign * 50.f, 1e-2f) << "did not wrap across " << limit;
        EXPECT_EQ(across(), 0.f);
        EXPECT_EQ(still, (engine::Vec2{3, 4}));

        // A frame that ends exactly on the limit wraps too, to 0.
        place(limit - c.sign * kFrame);
        step(1, 0.25);
        EXPECT_NEAR(along(), 0.f, 1e-2f) << "did not wrap at " << limit;
        EXPECT_EQ(across(), 0.f);
    }
}

TEST_F(RasterTest, ANameThatLeavesThePictureFolderLoadsNothing) {
    engine::LogCapture log;
    loadRaster(config(2, "../../etc/passwd", 100));
    EXPECT_EQ(raster().img_BG->sprite, nullptr);
    EXPECT_TRUE(log.contains("BackgroundPicture/../../etc/passwd")) << "the engine's path check logs it";
    // The refused name costs only the picture; the type from the same configuration still takes
    // effect.
    EXPECT_EQ(raster().gType, BGType::Left);
}

TEST_F(RasterTest, AMissingPictureShowsNone) {
    engine::LogCapture log;
    loadRaster(config(4, "no_such_picture_blue", 100));
    EXPECT_EQ(raster().img_Spiral->sprite, nullptr);
    // The colour comes from the name alone, so it is applied even though no picture was found.
    EXPECT_EQ(raster().img_BG->color, (engine::Color{0, 0, 1, 0.5f}));
}

// Host-given names: anything that names a file inside the picture folder loads, whatever its
// letters; only a name that could leave the folder is refused, and only that is logged.
TEST_F(RasterTest, NamesLoadWhenTheFileExistsAndOnlyEscapesAreLogged) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("raster_names_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "BackgroundPicture");
    const fs::path picture =
        fs::path(PEEPSTER_TEST_ASSET_DIR) / "BackgroundPicture/stripes_blue.svg";
    for (const char* name : {"my raster_blue", "条纹", "v1.2 (final)"})
        fs::copy_file(picture, root / "BackgroundPicture" / (std::string(name) + ".svg"));
    fs::copy_file(picture, root / "secret.svg");  // what "../secret" would reach

    struct Case {
        const char* name;
        bool loads;
        bool logged;
    };
    // The name ./条纹 would reach an existing file and is still refused, so the check judges the
    // spelling and not where the path leads. A picture that is merely missing loads nothing and
    // logs nothing. blockette_条纹 finds 条纹.svg because the prefix is stripped before the lookup.
    for (const Case& c : {Case{"my raster_blue", true, false}, Case{"条纹", true, false},
                          Case{"v1.2 (final)", true, false}, Case{"blockette_条纹", true, false},
                          Case{"", false, false}, Case{"blockette_", false, false},
                          Case{"no such picture", false, false}, Case{"../secret", false, true},
                          Case{"/etc/passwd", false, true}, Case{"./条纹", false, true},
                          Case{"a\\b", false, true}, Case{"条纹\n", false, true}}) {
        SCOPED_TRACE(c.name);
        engine::EngineConfig withRoot;
        withRoot.assetRoot = root;
        // The asset root is part of the engine configuration, so each case makes a new engine.
        // This happens before the capture starts, which keeps start-up messages out of the line
        // count.
        makeEngine(withRoot);
        engine::LogCapture log;
        loadRaster(config(2, c.name, 100));
        EXPECT_EQ(raster().img_BG->sprite != nullptr, c.loads);
        if (c.logged) {
            // Has to stop the test on failure, because the next check reads the first line.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("resource path rejected: BackgroundPicture/"),
                      std::string::npos)
                << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        }
    }
    fs::remove_all(root);
}

}  // namespace
