// The software blits against references worked out pixel by pixel: the one-to-one blend that
// sprites take, and the sliding raster's rows copied from a tile blended once.
#include "engine/render/software_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/blit_kernels.h"
#include "engine/render/draw.h"

using engine::Rect;
using engine::Vec2;
using engine::detail::Affine2;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface rgba(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

uint8_t* at(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// A small deterministic generator, so that every run sees the same pixels.
struct Lcg {
    uint32_t v;
    uint8_t next() {
        v = v * 1664525u + 1013904223u;
        return static_cast<uint8_t>(v >> 24);
    }
};

// The blend rule, one channel at a time, as it is stated.
void referenceBlend(const uint8_t* s, uint8_t* d) {
    const int a = s[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    for (int ch = 0; ch < 3; ++ch)
        d[ch] = static_cast<uint8_t>(s[ch] * a / 256 + d[ch] * (255 - a) / 256);
    if (d[3] != 255) d[3] = static_cast<uint8_t>(255 * a / 256 + d[3] * (255 - a) / 256);
}

// A source of `w` x `h` whose alphas come in groups of four that are all clear, all solid,
// mixed, or all in between (the cases the blit tells apart), and a target of noise.
void fill(SDL_Surface* source, SDL_Surface* target, uint32_t seed) {
    Lcg r{seed};
    const uint8_t alphas[] = {0, 1, 127, 128, 200, 254, 255};
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x) {
            uint8_t* p = at(source, x, y);
            for (int ch = 0; ch < 3; ++ch) p[ch] = r.next();
            const int group = (x / 4 + y) % 4;
            p[3] = group == 0 ? 0 : group == 1 ? 255 : alphas[r.next() % 7];
            if (group == 3 && p[3] == 0) p[3] = 90;
        }
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x)
            for (int ch = 0; ch < 4; ++ch) at(target, x, y)[ch] = r.next();
    // Every other row opaque, as a frame drawn over its ground is: it must stay so.
    for (int y = 0; y < target->h; y += 2)
        for (int x = 0; x < target->w; ++x) at(target, x, y)[3] = 255;
}

TEST(BlitBlendTest, BlendsByTheRuleAndClipsToBothSurfacesAndTheClipRectangle) {
    struct Case {
        const char* what;
        SDL_Rect from, to, clip;
    };
    // The target is 24 x 10, the source 19 x 7 (rows not a multiple of four).
    const Case cases[] = {
        {"inside", {0, 0, 19, 7}, {2, 1, 19, 7}, {0, 0, 24, 10}},
        {"part of the source", {3, 2, 9, 4}, {5, 5, 9, 4}, {0, 0, 24, 10}},
        {"over the left and top edges", {0, 0, 19, 7}, {-5, -3, 19, 7}, {0, 0, 24, 10}},
        {"over the right and bottom edges", {0, 0, 19, 7}, {11, 6, 19, 7}, {0, 0, 24, 10}},
        {"cut by the clip rectangle", {0, 0, 19, 7}, {1, 1, 19, 7}, {4, 2, 9, 3}},
        {"source rectangle past the source", {10, 4, 19, 7}, {0, 0, 19, 7}, {0, 0, 24, 10}},
        {"entirely off", {0, 0, 19, 7}, {30, 0, 19, 7}, {0, 0, 24, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface source = rgba(19, 7), target = rgba(24, 10), expected = rgba(24, 10);
        fill(source.get(), target.get(), 7);
        std::memcpy(expected->pixels, target->pixels, static_cast<size_t>(target->pitch) * 10);
        // Reference: every target pixel that the rectangles, both surfaces and the clip hold.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x) {
                const int sx = x - c.to.x + c.from.x, sy = y - c.to.y + c.from.y;
                const bool inside = x >= c.to.x && x < c.to.x + c.to.w && y >= c.to.y &&
                                    y < c.to.y + c.to.h && sx >= 0 && sx < 19 && sy >= 0 &&
                                    sy < 7 && x >= c.clip.x && x < c.clip.x + c.clip.w &&
                                    y >= c.clip.y && y < c.clip.y + c.clip.h;
                if (inside) referenceBlend(at(source.get(), sx, sy), at(expected.get(), x, y));
            }
        SDL_SetClipRect(target.get(), &c.clip);
        engine::detail::blitBlend(source.get(), c.from, target.get(), c.to);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(0, std::memcmp(at(target.get(), x, y), at(expected.get(), x, y), 4))
                    << "pixel " << x << "," << y;
    }
}

// A padded opaque tile of `w` x `h` texels, its pixels from `seed`.
Surface tile(int w, int h, uint32_t seed) {
    Surface t(engine::detail::makePaddedSurface(w, h));
    Lcg r{seed};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = at(t.get(), x, y);
            for (int ch = 0; ch < 3; ++ch) p[ch] = r.next();
            p[3] = 255;
        }
    engine::detail::padForWrap(t.get());
    return t;
}

// The tile drawn one texel a pixel over the pixels `cols` of every row of a 96 x 40 target,
// the grid moved by `shift` and mirrored when `mirror`.
Surface slide(const SDL_Surface* t, int x0, int x1, Vec2 shift, bool mirror) {
    Surface target = rgba(96, 40);
    std::memset(target->pixels, 0, static_cast<size_t>(target->pitch) * 40);
    // Local units are pixels, y up, the screen's top at local y 40.
    const Affine2 m{mirror ? -1.f : 1.f, 0.f, 0.f, -1.f, mirror ? 96.f : 0.f, 40.f};
    const float left = mirror ? 96.f - static_cast<float>(x1) : static_cast<float>(x0);
    const Rect area{left, 0.f, static_cast<float>(x1 - x0), 40.f};
    engine::detail::blitTiled(target.get(), t, area, shift,
                              {static_cast<float>(t->w), static_cast<float>(t->h)}, m,
                              {255, 255, 255, 255}, true);
    return target;
}

TEST(BlitTiledTest, SlidingRowsCopiedFromTheBlendedTileMatchThoseWeighedPixelByPixel) {
    // Drawn across the whole row, a 16-texel tile has its rows blended once and copied; drawn
    // over 20 columns only (under twice its width), every pixel is weighed. Both must agree.
    struct Case {
        Vec2 shift;
        bool mirror;
    };
    const Case cases[] = {{{0.37f, 0.61f}, false},
                          {{-3.25f, 0.f}, false},
                          {{0.f, 2.5f}, true},
                          {{5.8f, -1.3f}, true},
                          {{0.f, 0.f}, false}};
    const Surface t = tile(16, 12, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("shift " + std::to_string(c.shift.x) + "," + std::to_string(c.shift.y) +
                     (c.mirror ? " mirrored" : ""));
        const Surface wide = slide(t.get(), 0, 96, c.shift, c.mirror);
        const Surface narrow = slide(t.get(), 40, 60, c.shift, c.mirror);
        for (int y = 0; y < 40; ++y)
            for (int x = 40; x < 60; ++x)
                ASSERT_EQ(0, std::memcmp(at(wide.get(), x, y), at(narrow.get(), x, y), 4))
                    << "pixel " << x << "," << y;
    }
}

TEST(BlitTiledTest, AnotherTileOfTheSameSizeIsNotShownFromTheRowsOfTheLast) {
    const Surface first = tile(16, 12, 3), second = tile(16, 12, 99);
    const Vec2 shift{0.37f, 0.61f};
    slide(first.get(), 0, 96, shift, false);
    const Surface wide = slide(second.get(), 0, 96, shift, false);
    const Surface narrow = slide(second.get(), 40, 60, shift, false);
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 60; ++x)
            ASSERT_EQ(0, std::memcmp(at(wide.get(), x, y), at(narrow.get(), x, y), 4))
                << "pixel " << x << "," << y;
}

}  // namespace

namespace {

// A picture with clear, solid and part-clear areas, flat patches among noise, and its pitch
// a few pixels wider than its rows.
Surface patchy(int w, int h, uint32_t seed) {
    Surface t = rgba(w + 3, h);
    t->w = w;
    Lcg r{seed};
    const uint8_t alphas[] = {0, 255, 128, 30, 255, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = at(t.get(), x, y);
            const int patch = (x / 5 + (y / 4) * 3) % 6;
            if (patch < 3) {
                // Flat patches: one colour each.
                p[0] = static_cast<uint8_t>(patch * 90);
                p[1] = static_cast<uint8_t>(200 - patch * 60);
                p[2] = 40;
                p[3] = alphas[patch];
            } else {
                for (int ch = 0; ch < 3; ++ch) p[ch] = r.next();
                p[3] = patch == 5 ? r.next() : alphas[patch];
            }
        }
    return t;
}

void noise(SDL_Surface* s, uint32_t seed) {
    Lcg r{seed};
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            for (int ch = 0; ch < 4; ++ch) at(s, x, y)[ch] = r.next();
}

struct KernelsReset {
    ~KernelsReset() { engine::detail::useBlitKernels(nullptr); }
};

}  // namespace

TEST(BlitAffineTest, EveryVectorSetGivesThePixelsOfTheScalarWalk) {
    KernelsReset reset;
    const Surface picture = patchy(37, 29, 5);
    struct Pose {
        float degrees, scale, x, y;
    };
    // Enlarged (always filtered), shrunk and asked to filter, at fractional places.
    const Pose poses[] = {{17.f, 1.7f, 30.25f, 28.6f},
                          {-63.5f, 2.3f, 33.1f, 31.9f},
                          {141.f, 0.9f, 29.5f, 30.5f},
                          {0.01f, 1.25f, 10.37f, 8.81f}};
    for (const Pose& pose : poses)
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(std::to_string(pose.degrees) + " degrees" + (opaque ? ", opaque" : ""));
            const float rad = pose.degrees * 3.14159265f / 180.f, c = std::cos(rad) * pose.scale,
                        s = std::sin(rad) * pose.scale;
            // Local y up to target y down, the picture's middle at (x, y).
            const Affine2 m{c, -s, -s, -c, pose.x, pose.y};
            const Rect piece{-18.5f, -14.5f, 37.f, 29.f};
            std::vector<Surface> results;
            const auto sets = engine::detail::runnableBlitKernels();
            for (const engine::detail::BlitKernels* k : sets) {
                engine::detail::useBlitKernels(k);
                Surface target = rgba(64, 60);
                noise(target.get(), 11);
                engine::detail::blitAffine(target.get(), picture.get(), {0.f, 0.f, 37.f, 29.f},
                                           piece, m, {255, 255, 255, 255}, opaque, true);
                results.push_back(std::move(target));
            }
            for (size_t i = 1; i < results.size(); ++i)
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 64; ++x)
                        ASSERT_EQ(0, std::memcmp(at(results[0].get(), x, y),
                                                 at(results[i].get(), x, y), 4))
                            << sets[i]->name << ", pixel " << x << "," << y;
        }
}
