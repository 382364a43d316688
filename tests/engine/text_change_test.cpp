// A Text whose string changes every frame, as the HUD's countdown and counters do: once its
// glyphs have been seen it allocates nothing, and what is drawn is the new text, in a buffer and
// in a window alike (its texture is updated in place).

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
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

// GCC sees the replaced operator new's malloc and operator delete's free inlined side by side in
// this file and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts the allocations made while `counting` is on, through operator new (this test program's
// own replacement, passing through to malloc) and through SDL's allocator (SDL and SDL_ttf).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> counted{0};
}  // namespace

// Under AddressSanitizer the sanitizer owns operator new (and libraries loaded by the GPU driver
// bind to its), so only SDL's allocations are counted there.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#endif

namespace {

using namespace engine;
using render_test::QuietLog;
using render_test::screenConfig;
using render_test::TempAssetDir;

void* countedMalloc(size_t n) {
    if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1);
    return std::malloc(n);
}
void* countedCalloc(size_t n, size_t size) {
    if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1);
    return std::calloc(n, size);
}
void* countedRealloc(void* p, size_t n) {
    if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1);
    return std::realloc(p, n);
}

// SDL's allocator counted for the lifetime of the object; it hands everything to the C
// library's, as SDL's own does, so memory taken before or after is freed alike.
struct CountSdlAllocations {
    SDL_malloc_func m{};
    SDL_calloc_func c{};
    SDL_realloc_func r{};
    SDL_free_func f{};
    CountSdlAllocations() {
        SDL_GetMemoryFunctions(&m, &c, &r, &f);
        SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, std::free);
    }
    ~CountSdlAllocations() { SDL_SetMemoryFunctions(m, c, r, f); }
};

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
        long allocations = 0;
        {
            CountSdlAllocations sdl;
            counted = 0;
            counting = true;
            for (int i = 120; i < 360; ++i) {
                s.labels.set(i);
                s.engine.step(0.02);
            }
            counting = false;
            allocations = counted;
        }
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

}  // namespace
