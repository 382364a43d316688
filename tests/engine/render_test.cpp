// World rendering: camera mapping, sprite bounds, sorting, mirroring, materials, the buffer
// target, particles, loop animations, the sprite cache, and that rendering-off runs leave SDL
// alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/image_header.h"
#include "engine/render/loop_animation.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using namespace render_test;
constexpr Rgba kWhite{255, 255, 255, 255};

// The viewBox equals the declared size, so coordinates in the body are plain picture pixels.
std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "px\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\">" + body + "</svg>";
}

/// A temporary asset root with a few tiny pictures.
struct Fixtures : TempAssetDir {
    // The base class just picks the path. Creating "pics" also creates the root above it, and the
    // base's destructor removes both.
    Fixtures() : TempAssetDir("peepster_render_test_") {
        fs::create_directories(dir / "pics");
        // Plain white, so that a renderer's colour or a material's texture shows up unaltered.
        write("pics/white", svg(100, 100, rect(0, 0, 100, 100, "#ffffff")));
        // Left half red, right half blue: 2 x 1 world units.
        write("pics/halves",
              svg(200, 100, rect(0, 0, 100, 100, "#ff0000") + rect(100, 0, 100, 100, "#0000ff")));
        // Three cells of a strip: red, green, blue.
        write("pics/strip",
              svg(300, 100,
                  rect(0, 0, 100, 100, "#ff0000") + rect(100, 0, 100, 100, "#00ff00") +
                      rect(200, 0, 100, 100, "#0000ff")));
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. The extension is added here, which lets names match those given to
        // loadSprite.
        std::ofstream(dir / (name + ".svg")) << text;
    }
};

/// An engine over the fixtures, with a scene built by `build` loaded and one frame drawn into
/// a buffer of the screen's size.
struct World {
    // The order of these members matters. The engine is built over the fixtures' folder, so the
    // folder comes first. In reverse, the view detaches while the engine still exists, then the
    // engine goes, then the folder, and last the log returns to stderr.
    QuietLog quiet;
    Fixtures fixtures;
    Engine engine;
    BufferView view;
    /// A screen of `w` x `h` drawn into a buffer `zoom` times as big.
    World(int w, int h, int zoom = 1)
        : engine(config(fixtures, w, h)), view(w * zoom, h * zoom), zoom(zoom) {
        engine.render().attachTarget(&view);
    }
    // Declared after the view, so it is initialised after it. The view's size is still right
    // because the initializer list reads the constructor's parameter of the same name.
    int zoom;
    static EngineConfig config(const Fixtures& f, int w, int h) {
        return screenConfig(f.dir, w, h);
    }
    // The builder runs inside the step, not when it is registered, so whatever it captures by
    // reference must live until this returns. The same step draws the frame, and the pixels can be
    // read straight afterwards.
    void load(std::function<void(Scene&)> build) {
        engine.sceneRegistry().add("S", std::move(build));
        engine.loadSceneAsync("S", false);
        engine.step(0.02);
    }
    // The default half height of 5 shows 10 world units over the screen's height. A 200 px screen
    // therefore has 20 px to the unit, and a 100 px one has 10.
    GameObject& camera(Scene& s, Vec3 at = {0, 0, -10}, float size = 5.f,
                       Color bg = Color::black()) {
        GameObject& o = s.createObject("Camera");
        // The tag makes this the camera that Camera::main() prefers.
        o.setTag("MainCamera");
        o.transform().setPosition(at);
        auto& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        c.backgroundColor = bg;
        return o;
    }
    /// The pixel `dx`, `dy` screen pixels from the screen centre.
    Rgba atCentre(int dx = 0, int dy = 0) const {
        // Offsets are given in screen pixels and multiplied by the zoom, so one sample hits the
        // same spot of the scene at either zoom. With a 200 px screen at zoom 2, dx = -12 reads
        // column 200 - 24 = 176. A positive dy goes up.
        return view.pixel(view.width() / 2 + dx * zoom, view.height() / 2 + dy * zoom);
    }
};

// The layer list is global to the program, so it is put back to the default after each test that
// defines layers.
struct SortingLayersReset : ::testing::Test {
    void TearDown() override { SortingLayers::define({}); }
};

}  // namespace

// --- camera -----------------------------------------------------------------------------------

TEST(CameraTest, MapsScreenAndWorldBothWaysAtTwoScreenSizes) {
    // Camera at (2, 1), half height 5: 10 world units over the screen height.
    struct Case {
        int w, h;
        Vec2 screen, world;
    };
    // The screen's origin is its lower left corner. At 1280 x 720 the view is 10 x 1280 / 720 =
    // 17.77778 units wide, so the left edge is 2 - 8.88889 = -6.88889 and the bottom is 1 - 5 =
    // -4. At 800 x 600 the width is 13.33333 and the left edge 2 - 6.66667 = -4.66667. The height
    // in units does not change with the screen's shape.
    const Case cases[] = {
        {1280, 720, {640, 360}, {2, 1}},          {1280, 720, {0, 0}, {-6.88889f, -4}},
        {1280, 720, {1280, 720}, {10.88889f, 6}}, {1280, 720, {960, 540}, {6.44444f, 3.5f}},
        {800, 600, {400, 300}, {2, 1}},           {800, 600, {0, 0}, {-4.66667f, -4}},
        {800, 600, {800, 600}, {8.66667f, 6}},    {800, 600, {600, 450}, {5.33333f, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " screen (" +
                     std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y) + ")");
        World w(c.w, c.h);
        w.load([&](Scene& s) { w.camera(s, {2, 1, -10}); });
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // The third coordinate is the distance in front of the camera, not a world z.
        Vec3 world = cam->screenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        EXPECT_NEAR(world.z, 0.f, 1e-5);  // 10 in front of a camera at z -10
        Vec3 back = cam->worldToScreenPoint({c.world.x, c.world.y, 0});
        // The tolerance is in pixels and wider than the one for world units, since one unit covers
        // 72 or 60 pixels here and scales up the rounding of the table's figures.
        EXPECT_NEAR(back.x, c.screen.x, 0.05);
        EXPECT_NEAR(back.y, c.screen.y, 0.05);
        EXPECT_NEAR(back.z, 10.f, 1e-5);
        EXPECT_NEAR(cam->viewWidth(), 10.f * c.w / c.h, 1e-4);
    }
}

TEST(CameraTest, MainPrefersTheTaggedCameraElseTheFirstInSceneOrder) {
    World w(64, 64);
    w.load([&](Scene& s) {
        // Neither of the first two is tagged, and the tagged camera comes last, so scene order
        // alone would not pick it.
        s.createObject("First").addComponent<Camera>();
        s.createObject("Second").addComponent<Camera>();
        GameObject& tagged = s.createObject("Tagged");
        tagged.setTag("MainCamera");
        tagged.addComponent<Camera>();
    });
    GameObject* tagged = w.engine.findByName("Tagged");
    EXPECT_EQ(Camera::main(), tagged->getComponent<Camera>());
    tagged->setActive(false);
    EXPECT_EQ(Camera::main(), w.engine.findByName("First")->getComponent<Camera>());
    // This disables the component where the step before switched off the whole object; both take a
    // camera out of the choice.
    w.engine.findByName("First")->getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::main(), w.engine.findByName("Second")->getComponent<Camera>());
}

// --- sprites ----------------------------------------------------------------------------------

TEST(SpriteRendererTest, BoundsFollowPositionScaleAndARotatedParent) {
    struct Case {
        const char* name;
        Vec3 parentEuler, childPosition, childEuler, childScale;
        // The lower left corner and the size of the upright box around the sprite. Mirroring
        // leaves the size positive: scale (2, -3) gives 4 x 3 about (1, 2), from (-1, 0.5). A
        // parent turned 90 degrees moves (1, 0) to (0, 1) and swaps the sides to 1 x 2. At 45
        // degrees half the extent is (1 + 0.5) x 0.70711 = 1.06066 both ways.
        Rect bounds;
    };
    // The sprite is 2 x 1 world units.
    const Case cases[] = {
        {"placed", {}, {1, 2, 0}, {}, {1, 1, 1}, {0, 1.5f, 2, 1}},
        {"scaled and mirrored", {}, {1, 2, 0}, {}, {2, -3, 1}, {-1, 0.5f, 4, 3}},
        {"under a parent turned 90", {0, 0, 90}, {1, 0, 0}, {}, {1, 1, 1}, {-0.5f, 0, 1, 2}},
        {"turned 45 itself",
         {},
         {0, 0, 0},
         {0, 0, 45},
         {1, 1, 1},
         {-1.06066f, -1.06066f, 2.12132f, 2.12132f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(64, 64);
        // There is no camera in this scene: the bounds come from the transforms and the sprite,
        // not from drawing.
        w.load([&](Scene& s) {
            GameObject& parent = s.createObject("Parent");
            parent.transform().setLocalEulerAngles(c.parentEuler);
            GameObject& child = parent.createChild("Child");
            child.transform().setLocalPosition(c.childPosition);
            child.transform().setLocalEulerAngles(c.childEuler);
            child.transform().setLocalScale(c.childScale);
            child.addComponent<SpriteRenderer>().sprite = loadSprite("pics/halves");
        });
        Rect b = w.engine.findByName("Parent")
                     ->findChild("Child")
                     ->getComponent<SpriteRenderer>()
                     ->bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 1e-4);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-4);
        EXPECT_NEAR(b.w, c.bounds.w, 1e-4);
        EXPECT_NEAR(b.h, c.bounds.h, 1e-4);
    }
}

TEST(SpriteRendererTest, MirroredAndTurnedSpritesShowTheRightSideWhereExpected) {
    // The 2 x 1 sprite (red left, blue right) at 20 px per unit: 40 x 20 px at the centre. Each
    // case is drawn into a buffer of the screen's size (turned pictures go straight into its
    // pixels) and into one twice as big (the frame is scaled; they go through SDL's triangles).
    struct Case {
        const char* name;
        Vec3 euler, scale;
        bool flipX;
        // Upright, the picture reaches 20 px sideways and 10 px up, so samples at 12 hit it and
        // those at 13 miss; a quarter turn swaps this. Turned 30 degrees, the sample at (12, 0)
        // falls on (10.4, -6) in the picture's own axes, which is inside. The one at (0, 13) falls
        // on (6.5, 11.3), just beyond the edge.
        Rgba left, right, up,
            down;  // samples 12 px left and right, 13 px up and down of the centre
    };
    // The camera's black background, opaque, for samples the sprite does not cover.
    const Rgba none{0, 0, 0, 255};
    const Case cases[] = {
        {"upright", {}, {1, 1, 1}, false, kRed, kBlue, none, none},
        {"flipX", {}, {1, 1, 1}, true, kBlue, kRed, none, none},
        {"negative x scale", {}, {-1, 1, 1}, false, kBlue, kRed, none, none},
        {"flipX and negative scale", {}, {-1, 1, 1}, true, kRed, kBlue, none, none},
        {"half turn about z", {0, 0, 180}, {1, 1, 1}, false, kBlue, kRed, none, none},
        {"half turn about y", {0, 180, 0}, {1, 1, 1}, false, kBlue, kRed, none, none},
        {"upside down (negative y scale)", {}, {1, -1, 1}, false, kRed, kBlue, none, none},
        {"quarter turn", {0, 0, 90}, {1, 1, 1}, false, none, none, kBlue, kRed},
        {"quarter turn the other way", {0, 0, -90}, {1, 1, 1}, false, none, none, kRed, kBlue},
        {"turned 30 degrees", {0, 0, 30}, {1, 1, 1}, false, kRed, kBlue, none, none},
        {"turned 150 degrees", {0, 0, 150}, {1, 1, 1}, false, kBlue, kRed, none, none},
    };
    for (const Case& c : cases)
        for (int zoom : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (zoom == 1 ? "" : ", zoomed"));
            World w(200, 200, zoom);
            w.load([&](Scene& s) {
                w.camera(s);
                GameObject& o = s.createObject("Sprite");
                o.transform().setLocalEulerAngles(c.euler);
                o.transform().setLocalScale(c.scale);
                auto& r = o.addComponent<SpriteRenderer>();
                r.sprite = loadSprite("pics/halves");
                // A flip and a negative x scale each swap left and right, so together they cancel
                // out.
                r.flipX = c.flipX;
            });
            EXPECT_PRED2(near, w.atCentre(-12, 0), c.left) << str(w.atCentre(-12, 0));
            EXPECT_PRED2(near, w.atCentre(12, 0), c.right) << str(w.atCentre(12, 0));
            EXPECT_PRED2(near, w.atCentre(0, 13), c.up) << str(w.atCentre(0, 13));
            EXPECT_PRED2(near, w.atCentre(0, -13), c.down) << str(w.atCentre(0, -13));
            // Shows that the sprite was submitted once, so a black sample means it lies elsewhere
            // and not that it was never drawn.
            EXPECT_EQ(w.engine.render().lastFrameStats().sprites, 1);
        }
}

TEST_F(SortingLayersReset, SpritesDrawByLayerThenOrderThenSceneOrder) {
    // Default stays in front of the list, which makes the drawing order Default, Back, Front, with
    // later layers on top.
    SortingLayers::define({"Back", "Front"});
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        // Both sprites cover the same square, so the centre pixel shows which one was drawn last.
        // Front at order -5 still covers Back at order 10, because the order counts within a layer
        // and not across layers.
        Rgba top;  // A is red and comes first in the scene, B is blue
    };
    const Case cases[] = {
        {"ties go to scene order", "Default", 0, "Default", 0, kBlue},
        {"higher order wins", "Default", 1, "Default", 0, kRed},
        {"layer beats order", "Front", -5, "Back", 10, kRed},
        {"later layer wins", "Back", 3, "Front", 0, kBlue},
        {"an unknown layer is Default", "Nope", 0, "Back", 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(100, 100);
        w.load([&](Scene& s) {
            w.camera(s);
            for (int i = 0; i < 2; ++i) {
                auto& r = s.createObject(i == 0 ? "A" : "B").addComponent<SpriteRenderer>();
                r.sprite = loadSprite("pics/white");
                // The white picture takes on the renderer's colour, so one file serves for both
                // sprites.
                r.color = i == 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
                r.setSortingLayerName(i == 0 ? c.layerA : c.layerB);
                r.sortingOrder = i == 0 ? c.orderA : c.orderB;
            }
        });
        EXPECT_PRED2(near, w.atCentre(), c.top) << str(w.atCentre());
    }
}

TEST_F(SortingLayersReset, LayerListKeepsDefaultFirstAndUnknownsReadAsDefault) {
    // Default is given second and Background twice. The result is Default, Background, Player:
    // Default moves to the front and the repeat is dropped.
    SortingLayers::define({"Background", "Default", "Player", "Background"});
    EXPECT_EQ(SortingLayers::count(), 3);
    EXPECT_EQ(SortingLayers::name(0), "Default");
    EXPECT_EQ(SortingLayers::order(SortingLayers::id("Background")), 1);
    EXPECT_EQ(SortingLayers::order(SortingLayers::id("Player")), 2);
    // Zero is also Default's id, so an unknown name cannot be told from Default by its id.
    EXPECT_EQ(SortingLayers::id("Missing"), 0);
    // An index past the end reads as Default instead of failing.
    EXPECT_EQ(SortingLayers::name(42), "Default");
}

TEST(MaterialTest, OffsetSelectsTheCellOfAStrip) {
    // A 1 x 1 sprite showing a third of a three-cell strip; the offset picks the cell and
    // repeats outside [0, 1].
    struct Case {
        float offset;
        Rgba colour;
    };
    // Offsets wrap around at whole numbers: 1 shows the same cell as 0, and -1/3 the same as 2/3,
    // which is blue.
    const Case cases[] = {
        {0.f, kRed}, {1.f / 3, kGreen}, {2.f / 3, kBlue}, {1.f, kRed}, {-1.f / 3, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        World w(200, 200);
        MaterialPtr material;
        w.load([&](Scene& s) {
            w.camera(s);
            material = std::make_shared<Material>();
            material->mainTexture = loadTexture("pics/strip");
            // A third of the texture's width is shown, which is exactly one cell.
            material->mainTextureScale = {1.f / 3, 1};
            material->mainTextureOffset = {c.offset, 0};
            auto& r = s.createObject("Strip").addComponent<SpriteRenderer>();
            // The sprite supplies the shape, 1 x 1 unit or 20 x 20 px, while the material's
            // texture supplies what is drawn in it.
            r.sprite = loadSprite("pics/white");
            r.material = material;
        });
        // The 20 x 20 px cell shows one colour all over.
        for (Vec2 d : {Vec2{0, 0}, Vec2{-8, -8}, Vec2{8, 8}}) {
            // The corner samples lie 8 px out, near the edges at 10 px, where a neighbouring cell
            // would show first if the cut were slightly off.
            Rgba got = w.atCentre(static_cast<int>(d.x), static_cast<int>(d.y));
            EXPECT_PRED2(near, got, c.colour) << str(got) << " at " << d.x << "," << d.y;
        }
        EXPECT_PRED2(near, w.atCentre(12, 0), (Rgba{0, 0, 0, 255}));  // nothing beyond the sprite
    }
}

TEST(MaterialTest, SharedMaterialChangesEveryRendererThatUsesIt) {
    World w(200, 200);
    auto material = std::make_shared<Material>();
    w.load([&](Scene& s) {
        w.camera(s);
        material->mainTexture = loadTexture("pics/strip");
        material->mainTextureScale = {1.f / 3, 1};
        // At 20 px to the unit, x = -2 and x = 2 land 40 px left and right of the centre.
        for (float x : {-2.f, 2.f}) {
            GameObject& o = s.createObject("Strip");
            o.transform().setPosition({x, 0, 0});
            auto& r = o.addComponent<SpriteRenderer>();
            r.sprite = loadSprite("pics/white");
            r.material = material;
        }
    });
    EXPECT_PRED2(near, w.atCentre(-40, 0), kRed);
    EXPECT_PRED2(near, w.atCentre(40, 0), kRed);
    // Neither renderer is touched after this. Both hold the same material, so the next frame shows
    // the change in both places.
    material->mainTextureOffset = {2.f / 3, 0};
    w.engine.step(0.02);
    EXPECT_PRED2(near, w.atCentre(-40, 0), kBlue);
    EXPECT_PRED2(near, w.atCentre(40, 0), kBlue);
}

// --- targets ----------------------------------------------------------------------------------

TEST(BufferViewTest, DrawsIntoTheHostBufferInRgbaByteOrderAndRespectsItsPitch) {
    // Each row holds 24 bytes of pixels and 8 of padding, 32 in all, so a writer that assumed
    // tightly packed rows would drift from the second row on.
    const int w = 6, h = 4, pitch = w * 4 + 8;
    // The filler value marks bytes that drawing must leave alone. The vector is declared before
    // the view that draws into it, so it is destroyed after it.
    std::vector<uint8_t> host(static_cast<size_t>(pitch) * h, 0xEE);
    QuietLog quiet;
    Fixtures f;
    Engine engine(World::config(f, w, h));
    BufferView view(w, h, host.data(), pitch);
    engine.render().attachTarget(&view);
    engine.sceneRegistry().add("S", [](Scene& s) {
        auto& c = s.createObject("Camera").addComponent<Camera>();
        // Red, green and blue all differ, so swapped channels would show. Half of 255 is 127.5 and
        // may round either way, hence the tolerance of 1 on green below.
        c.backgroundColor = {1.f, 0.5f, 0.f, 1.f};
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.02);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the pitch, not by the width, since the padding lies between them.
        const uint8_t* row = host.data() + static_cast<size_t>(y) * pitch;
        EXPECT_EQ(row[0], 255);
        EXPECT_NEAR(row[1], 128, 1);
        EXPECT_EQ(row[2], 0);
        EXPECT_EQ(row[3], 255);
        for (int i = w * 4; i < pitch; ++i)
            EXPECT_EQ(row[i], 0xEE) << "padding byte " << i << " of row " << y;
    }
    // The view hands out the host's own memory and not a copy of it.
    EXPECT_EQ(view.pixels(), host.data());

    // The screenshot is that buffer as a PNG; it reads back as a sprite of the same size.
    fs::create_directories(f.dir / "shots");
    ASSERT_TRUE(view.writePng(f.dir / "shots/frame.png"));
    // Loaded by its resource name without the extension, like the SVG pictures, through the engine
    // that is still running.
    SpritePtr shot = loadSprite("shots/frame");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->texture->width(), w);
    EXPECT_EQ(shot->texture->height(), h);
    EXPECT_FLOAT_EQ(shot->pixelsPerUnit, 100.f);  // PNGs are not rasterised at 2x
}

TEST(BufferViewTest, ATargetDestroyedWhileAttachedDetachesItself) {
    World w(32, 32);
    {
        BufferView other(16, 16);
        // This takes the place of the world's own view. When it goes, the target becomes null; the
        // earlier view is not attached again.
        w.engine.render().attachTarget(&other);
    }
    EXPECT_EQ(w.engine.render().target(), nullptr);
    w.engine.step(0.02);  // draws nothing, crashes nothing
}

TEST(RenderNativeDeathTest, RenderingOffNeverStartsSdlNorDecodesPictures) {
#if defined(PEEPSTER_TESTS_EMULATED)
    // Under qemu-user a test program cannot exec itself (no binfmt entry needed to run): the
    // child forks instead; ctest runs each test in a process of its own, so it starts clean.
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    // This style runs the test program again for the child, so nothing an earlier test initialised
    // is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    // In a fresh process, since other tests of this program do start SDL.
    EXPECT_EXIT(
        {
            QuietLog quiet;
            Fixtures f;
            Engine engine(World::config(f, 320, 240));
            engine.setRenderingEnabled(false);
            SpritePtr sprite;
            engine.sceneRegistry().add("S", [&](Scene& s) {
                s.createObject("Camera").addComponent<Camera>();
                // The size is available without decoding: the declared width of 200 is doubled to
                // 400, which the check below expects together with decoded() being false.
                sprite = loadSprite("pics/halves");
                s.createObject("Sprite").addComponent<SpriteRenderer>().sprite = sprite;
                // A canvas with a label brings the interface and its fonts into the check, not
                // just sprites.
                GameObject& canvas = s.createObject("Canvas");
                canvas.addComponent<Canvas>();
                GameObject& label = canvas.createChild("Label");
                label.addComponent<RectTransform>();
                label.addComponent<Text>().setText("剩余时间");
            });
            engine.loadSceneAsync("S", false);
            for (int i = 0; i < 10; ++i) engine.step(0.02);
            detail::NativeUse use = RenderSystem::nativeUse();
            bool clean = sprite && sprite->texture->width() == 400 && !sprite->texture->decoded() &&
                         !use.video && !use.ttf && !use.pictures && !use.targets;
            // exit() runs no destructors: the fixtures' folder goes first.
            std::error_code ignored;
            std::filesystem::remove_all(f.dir, ignored);
            std::exit(clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- particles and loop animations ------------------------------------------------------------

TEST(ParticleBurstTest, PlaysOnEnableDrawsItsParticlesAndReportsStoppedOnce) {
    World w(100, 100);
    int stopped = 0;
    w.load([&](Scene& s) {
        w.camera(s);
        auto& p = s.createObject("Burst").addComponent<ParticleBurst>();
        p.count = 10;
        p.duration = 0.5f;
        // Counts the calls, so the test can tell a single report from one repeated in each frame
        // after the end.
        p.onStopped = [&] { ++stopped; };
    });
    auto* burst = w.engine.findByName("Burst")->getComponent<ParticleBurst>();
    EXPECT_TRUE(burst->isPlaying());
    // All ten particles are there in the first frame; they are not released over the duration.
    EXPECT_EQ(w.engine.render().lastFrameStats().sprites, 10);
    for (int i = 0; i < 20; ++i) w.engine.step(0.02);  // 0.42 s
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(stopped, 0);
    // Five more frames bring the total to 0.52 s.
    for (int i = 0; i < 5; ++i) w.engine.step(0.02);  // past 0.5 s
    EXPECT_TRUE(burst->isStopped());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(w.engine.render().lastFrameStats().sprites, 0);
    for (int i = 0; i < 5; ++i) w.engine.step(0.02);
    // Frames after the end do not report the stop again.
    EXPECT_EQ(stopped, 1);
    burst->play();  // plays again on request
    w.engine.step(0.02);
    EXPECT_EQ(w.engine.render().lastFrameStats().sprites, 10);
}

TEST(LoopAnimationTest, EachClipSwingsItsChannelAroundRestAndStopRestores) {
    struct Case {
        LoopAnimation::Clip clip;
        float amplitude;
        // Bob moves y by the amplitude itself: 1 - 0.5 and 1 + 0.5. Pulse is relative to the
        // resting scale: 2 x 0.75 = 1.5 and 2 x 1.25 = 2.5. For Sway an amplitude of 0.2 means 9
        // degrees either side of 10.
        float low, high;  // expected extremes of the channel
    };
    // Rest pose: y = 1, z turn = 10 degrees, scale 2.
    const Case cases[] = {
        {LoopAnimation::Clip::Bob, 0.5f, 0.5f, 1.5f},
        {LoopAnimation::Clip::Sway, 0.2f, 1.f, 19.f},
        {LoopAnimation::Clip::Pulse, 0.25f, 1.5f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.clip));
        World w(32, 32);
        w.load([&](Scene& s) {
            GameObject& o = s.createObject("Animated");
            // The rest pose differs from the defaults in all three channels, so a clip that swung
            // around zero or one, or a stop that reset to them, would be noticed.
            o.transform().setLocalPosition({3, 1, 0});
            o.transform().setLocalEulerAngles({0, 0, 10});
            o.transform().setLocalScale({2, 2, 1});
            auto& a = o.addComponent<LoopAnimation>();
            a.clip = c.clip;
            a.amplitude = c.amplitude;
            a.period = 0.5f;
            a.playOnEnable = true;
        });
        Transform& t = w.engine.findByName("Animated")->transform();
        // Reads the one value the current clip moves, so the loop below serves all three.
        auto channel = [&] {
            switch (c.clip) {
                case LoopAnimation::Clip::Bob:
                    return t.localPosition().y;
                case LoopAnimation::Clip::Sway:
                    return t.localEulerAngles().z;
                case LoopAnimation::Clip::Pulse:
                    return t.localScale().x;
            }
            // Reached for no named clip, but an enum variable may hold other values, and the
            // lambda has to return a float on every path.
            return 0.f;
        };
        // Starting values beyond any real reading, so the first sample replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 100; ++i) {  // two periods at 100 fps
            w.engine.step(0.01);
            lo = std::min(lo, channel());
            hi = std::max(hi, channel());
        }
        float span = c.high - c.low;
        // A period has 50 samples, so one lies within half a step, 1/100 of a period, of each
        // extreme. For a sine that misses by about 0.2 % of the amplitude, well inside the 2 % of
        // the span allowed here.
        EXPECT_NEAR(lo, c.low, span * 0.02f);
        EXPECT_NEAR(hi, c.high, span * 0.02f);
        EXPECT_FLOAT_EQ(t.localPosition().x, 3.f);  // the other channels are left alone
        w.engine.findByName("Animated")->getComponent<LoopAnimation>()->Stop();
        // All three channels are checked after the stop, including the two this clip never moved.
        EXPECT_FLOAT_EQ(t.localPosition().y, 1.f);
        EXPECT_FLOAT_EQ(t.localEulerAngles().z, 10.f);
        EXPECT_FLOAT_EQ(t.localScale().x, 2.f);
    }
}

// --- loading ----------------------------------------------------------------------------------

TEST(SpriteCacheTest, CachesPerPathAndPixelsPerUnitAndRemembersMisses) {
    World w(32, 32);
    SpritePtr a = loadSprite("pics/halves");
    ASSERT_NE(a, nullptr);
    // The same shared object comes back, not an equal one.
    EXPECT_EQ(loadSprite("pics/halves"), a);
    EXPECT_EQ(a->name, "halves");
    // Decoded at twice the declared 200 x 100, with twice the pixels per unit.
    EXPECT_EQ(a->texture->width(), 400);
    EXPECT_EQ(a->texture->height(), 200);
    EXPECT_FLOAT_EQ(a->pixelsPerUnit, 200.f);
    EXPECT_FLOAT_EQ(a->worldSize().x, 2.f);
    EXPECT_FLOAT_EQ(a->worldSize().y, 1.f);
    // Pixels per unit count declared pixels, so the width is 200 / 50 = 4 units although the
    // texture is 400 wide. A different value makes a new sprite.
    SpritePtr b = loadSprite("pics/halves", 50.f);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->texture, a->texture);  // one texture per path
    EXPECT_FLOAT_EQ(b->worldSize().x, 4.f);

    // Taken before the failing lookups. Both ask for the same path, so together they may add one
    // entry.
    size_t textures = w.engine.render().sprites().textureCount();
    EXPECT_EQ(loadSprite("pics/missing"), nullptr);
    EXPECT_EQ(loadTexture("pics/missing"), nullptr);
    EXPECT_EQ(w.engine.render().sprites().textureCount(), textures + 1);  // the miss is cached
    EXPECT_EQ(loadSprite("../pics/halves"), nullptr);                     // not a resource path
}

TEST(PictureHeaderTest, ReadsTheDeclaredSvgSize) {
    struct Case {
        const char* document;
        // A zero marks documents for which no size may be returned. A "px" suffix and either kind
        // of quote are accepted, in either order. "stroke-width" must not be read as the width.
        // Percentages fall back to the viewBox, whose numbers may be separated by commas.
        // Centimetres without a viewBox give nothing.
        float w, h;  // 0: no size
    };
    const Case cases[] = {
        {"<svg width=\"256px\" height=\"128px\">", 256, 128},
        {"<?xml version=\"1.0\"?>\n<!-- a comment -->\n<svg xmlns=\"x\" height='20' width='30'>",
         30, 20},
        {"<svg stroke-width=\"3\" viewBox=\"0 0 64 32\">", 64, 32},
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0,0,10,5\">", 10, 5},
        {"<svg width=\"10cm\" height=\"5cm\">", 0, 0},
        {"<svg>", 0, 0},
        {"not an svg", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        auto size = detail::svgDeclaredSize(c.document);
        if (c.w == 0) {
            EXPECT_FALSE(size.has_value());
            // Skips the reads below, which would dereference an empty optional.
            continue;
        }
        ASSERT_TRUE(size.has_value());
        EXPECT_FLOAT_EQ(size->width, c.w);
        EXPECT_FLOAT_EQ(size->height, c.h);
    }
}
