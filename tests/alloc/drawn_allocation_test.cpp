// Drawn frames that allocate nothing once warm. A Text whose string changes every frame, as the
// HUD's countdown and counters do: once its glyphs have been seen it allocates nothing, and what
// is drawn is the new text, in a buffer and in a window alike (its texture is updated in place).
// A small picture drawn at its size and from a resized copy keeps its pixels while only the copy
// is drawn, so a pooled sprite that comes back is not decoded again.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/render_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/alloc_counter.h"

namespace {

using namespace engine;
using render_test::QuietLog;
using render_test::screenConfig;
using render_test::TempAssetDir;

// SDL's own allocations, counted where the process-wide counter cannot see them (under a
// sanitizer, which owns malloc); SDL hands them on to the C library's allocator as it does itself.
std::atomic<long> sdlAllocations{0};
void* countedMalloc(size_t n) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* countedCalloc(size_t n, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
void* countedRealloc(void* p, size_t n) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}

// Heap allocations made while `run` runs: operator new's and the malloc family's (SDL, SDL_ttf,
// FreeType, SDL_image) in the normal build; operator new's and SDL's under a sanitizer.
template <class F>
long allocationsDuring(F&& run) {
    SDL_malloc_func m{};
    SDL_calloc_func c{};
    SDL_realloc_func r{};
    SDL_free_func f{};
    const bool hookSdl = !bench::countsMalloc();
    if (hookSdl) {
        SDL_GetMemoryFunctions(&m, &c, &r, &f);
        SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, std::free);
    }
    sdlAllocations = 0;
    const uint64_t before = bench::allocationCount();
    run();
    const auto made = static_cast<long>(bench::allocationCount() - before) + sdlAllocations.load();
    if (hookSdl) SDL_SetMemoryFunctions(m, c, r, f);
    return made;
}

// A scene with one canvas and three labels: a countdown, a Chinese line with a number, a
// score; `set` gives them their texts for frame `i`.
struct Labels {
    Text* countdown = nullptr;
    Text* line = nullptr;
    Text* score = nullptr;
    static std::string countdownText(int i) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d:%02d", (i / 60) % 60, i % 60);
        return b;
    }
    void set(int i) {
        countdown->setText(countdownText(i));
        line->setText("剩余时间 " + std::to_string(i % 100));
        score->setText(std::to_string(i * 7));
    }
};

void buildLabels(Scene& s, Labels& labels) {
    GameObject& c = s.createObject("Canvas");
    c.addComponent<Canvas>();
    c.addComponent<CanvasScaler>().referenceResolution = {640, 360};
    auto label = [&](const char* name, Vec2 size, Vec2 at, Text::Align align, int font) {
        auto& rt = c.createChild(name).addComponent<RectTransform>();
        rt.setSizeAndPosition(size, at);
        auto& t = rt.gameObject().addComponent<Text>();
        t.fontSize = font;
        t.color = Color::white();
        t.alignment = align;
        return &t;
    };
    labels.countdown = label("Countdown", {200, 50}, {-150, 120}, Text::Align::MiddleLeft, 28);
    labels.line = label("Line", {300, 50}, {0, 0}, Text::Align::MiddleCenter, 28);
    labels.score = label("Score", {200, 50}, {150, -120}, Text::Align::MiddleRight, 34);
}

struct Scene640 {
    QuietLog quiet;
    TempAssetDir assets{"peepster_text_change_test_"};
    Engine engine{screenConfig(assets.dir, 640, 360)};
    Labels labels;
    Scene640() {
        std::filesystem::create_directories(assets.dir);
        engine.sceneRegistry().add("S", [this](Scene& s) { buildLabels(s, labels); });
        engine.loadSceneAsync("S", false);
        engine.step(0.02);
    }
};

TEST(TextChangeTest, ATextChangingEveryFrameAllocatesNothingOnceItsGlyphsAreSeen) {
    std::vector<uint8_t> a, b;
    {
        Scene640 s;
        BufferView view(640, 360);
        s.engine.render().attachTarget(&view);
        // The first rounds see every digit, and the pairs they make.
        for (int i = 0; i < 120; ++i) {
            s.labels.set(i);
            s.engine.step(0.02);
        }
        const long allocations = allocationsDuring([&] {
            for (int i = 120; i < 360; ++i) {
                s.labels.set(i);
                s.engine.step(0.02);
            }
        });
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(s.engine.render().lastFrameStats().texts, 3);
        EXPECT_EQ(s.engine.render().lastFrameStats().textsRasterised, 3);
        ASSERT_TRUE(view.readPixels(a));
    }
    // What is drawn is the last text, exactly as a fresh scene draws it.
    Scene640 fresh;
    BufferView freshView(640, 360);
    fresh.engine.render().attachTarget(&freshView);
    fresh.labels.set(359);
    fresh.engine.step(0.02);
    ASSERT_TRUE(freshView.readPixels(b));
    EXPECT_TRUE(a == b);
    int inked = 0;
    for (size_t i = 3; i < a.size(); i += 4) inked += a[i] > 0;
    EXPECT_GT(inked, 300);
}

// The picture of a frame shown in a window, read back as RGBA.
std::vector<uint8_t> windowFrame(Engine& engine, WindowView& window, const TempAssetDir& dir) {
    const auto file = dir.dir / "frame.png";
    window.captureNextFrame(file);
    engine.step(0.02);
    std::vector<uint8_t> rgba;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return rgba;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    for (int y = 0; y < c->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        rgba.insert(rgba.end(), row, row + c->w * 4);
    }
    SDL_FreeSurface(c);
    return rgba;
}

// Labels set to `first` and drawn in a window, then set to `then` (unless it is below 0) and the
// next frame read back.
std::vector<uint8_t> shownInAWindow(int first, int then, bool& opened) {
    Scene640 s;
    std::unique_ptr<WindowView> window = WindowView::open("text", 640, 360, false);
    opened = window != nullptr;
    if (!window) return {};
    s.engine.render().attachTarget(window.get());
    s.labels.set(first);
    s.engine.step(0.02);  // the textures are made
    if (then >= 0) s.labels.set(then);
    std::vector<uint8_t> shown = windowFrame(s.engine, *window, s.assets);
    s.engine.render().attachTarget(nullptr);
    return shown;
}

TEST(TextChangeTest, AWindowShowsTheChangedTextFromItsTextureUpdatedInPlace) {
#if defined(__SANITIZE_ADDRESS__)
    // The window's GL driver (Mesa) leaks on its own, which the leak checker reports.
    GTEST_SKIP() << "the window's driver leaks under the sanitizer";
#endif
    bool opened = false;
    const std::vector<uint8_t> changed = shownInAWindow(5, 71, opened);
    if (!opened) GTEST_SKIP() << "no video driver to open a window with";
    ASSERT_FALSE(changed.empty());
    const std::vector<uint8_t> fresh = shownInAWindow(71, -1, opened);
    const std::vector<uint8_t> old = shownInAWindow(5, -1, opened);
    EXPECT_TRUE(changed == fresh);
    EXPECT_FALSE(changed == old);
}

TEST(DrawnAllocationTest, ASmallPictureAlsoDrawnFromACopyKeepsItsPixelsForItsNextDraw) {
    QuietLog quiet;
    TempAssetDir assets{"peepster_drawn_allocation_test_"};
    std::filesystem::create_directories(assets.dir);
    {
        // 100 x 100 declared, decoded at 200 x 200: small enough to keep while undrawn.
        std::FILE* f = std::fopen((assets.dir / "dot.svg").string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
            "<circle cx='50' cy='50' r='45' fill='#c03030'/></svg>",
            f);
        std::fclose(f);
    }
    Engine engine{screenConfig(assets.dir, 320, 240)};
    BufferView view(320, 240);
    engine.render().attachTarget(&view);
    SpritePtr sprite;
    engine.sceneRegistry().add("S", [&](Scene& s) {
        // 200 pixels to the unit: the picture's one unit is drawn at its decoded size.
        s.createObject("Camera").addComponent<Camera>().orthographicSize = 0.6f;
        sprite = loadSprite("dot");
        s.createObject("Full").addComponent<SpriteRenderer>().sprite = sprite;
        GameObject& small = s.createObject("Small");
        small.transform().setPosition({0.5f, 0.f, 0.f});
        small.transform().setLocalScale({0.25f, 0.25f, 1.f});
        small.addComponent<SpriteRenderer>().sprite = sprite;
    });
    engine.loadSceneAsync("S", false);
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);
    GameObject* full = engine.findByName("Full");
    ASSERT_TRUE(sprite && full);
    ASSERT_TRUE(sprite->texture->decoded());
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(view.readPixels(before));

    // Only the small copy is drawn for a second and a half, as a pooled sprite's picture may be.
    full->setActive(false);
    for (int i = 0; i < 90; ++i) engine.step(1.0 / 60);
    EXPECT_TRUE(sprite->texture->decoded());

    const long allocations = allocationsDuring([&] {
        full->setActive(true);
        for (int i = 0; i < 5; ++i) engine.step(1.0 / 60);
    });
    EXPECT_EQ(allocations, 0);
    ASSERT_TRUE(view.readPixels(after));
    EXPECT_TRUE(before == after);
}
}  // namespace
