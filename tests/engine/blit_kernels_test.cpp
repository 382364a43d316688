// Each vector set of the blits' inner loops against the scalar reference, loop by loop: runs of
// every length around the vector widths, starting at every pixel offset, over pictures made of
// flat patches (the fast path) and noise (the weighed one), clear, solid and partly clear,
// with and without the reach map and a backdrop colour.
#include "engine/render/blit_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using engine::detail::BlitKernels;

namespace {

struct Lcg {
    uint32_t v;
    uint32_t next() {
        v = v * 1664525u + 1013904223u;
        return v;
    }
};

constexpr int kW = 131, kH = 71;  // texels; odd, with a spare column and row to read
constexpr int kPitch = (kW + 3) * 4;
constexpr int kLengths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 61, 64, 65};

std::vector<uint8_t> picture(uint32_t seed) {
    std::vector<uint8_t> t(static_cast<size_t>(kPitch) * (kH + 1));
    Lcg r{seed};
    const uint8_t alphas[] = {0, 255, 255, 128, 1, 254};
    for (int y = 0; y <= kH; ++y)
        for (int x = 0; x < kPitch / 4; ++x) {
            uint8_t* p = t.data() + y * kPitch + x * 4;
            // Patches up to 24 x 20 texels, so that magnified walks stay inside one for a while.
            const int patch = (x / (6 + y / 20 * 6) + (y / (5 + x / 40 * 5)) * 3) % 7;
            if (patch < 4) {
                p[0] = static_cast<uint8_t>(patch * 60);
                p[1] = static_cast<uint8_t>(250 - patch * 50);
                p[2] = 77;
                p[3] = alphas[patch];
            } else {
                const uint32_t v = r.next();
                std::memcpy(p, &v, 4);
                if (patch == 4) p[3] = 255;
            }
        }
    return t;
}

std::vector<uint32_t> noise(size_t n, uint32_t seed) {
    std::vector<uint32_t> v(n);
    Lcg r{seed};
    for (uint32_t& x : v) x = r.next();
    return v;
}

struct Case {
    int n, offset;
    int32_t fu, fv, du, dv;
};

std::vector<Case> walks() {
    std::vector<Case> out;
    Lcg r{99};
    for (const int n : kLengths)
        for (int offset = 0; offset < 4; ++offset)
            for (int k = 0; k < 3; ++k) {
                // Steps of up to about one texel a pixel either way, or (magnified) a fifth of
                // one, kept inside the picture.
                const uint32_t range = k == 0 ? 131072 : 26000;
                const auto du = static_cast<int32_t>(r.next() % range) -
                                static_cast<int32_t>(range / 2),
                           dv = static_cast<int32_t>(r.next() % (range / 2)) -
                                static_cast<int32_t>(range / 4);
                const int64_t spanU = static_cast<int64_t>(du) * n, spanV = int64_t{dv} * n;
                const int64_t uLo = std::max<int64_t>(0, -spanU),
                              uHi = (int64_t{kW - 1} << 16) - std::max<int64_t>(0, spanU);
                const int64_t vLo = std::max<int64_t>(0, -spanV),
                              vHi = (int64_t{kH - 1} << 16) - std::max<int64_t>(0, spanV);
                if (uHi <= uLo || vHi <= vLo) continue;
                out.push_back({n, offset, static_cast<int32_t>(uLo + r.next() % (uHi - uLo)),
                               static_cast<int32_t>(vLo + r.next() % (vHi - vLo)), du, dv});
            }
    return out;
}

}  // namespace

TEST(BlitKernelsTest, EveryVectorSetGivesTheScalarPixelsForEveryLoop) {
    const auto sets = engine::detail::runnableBlitKernels();
    const BlitKernels& ref = engine::detail::scalarBlitKernels();
    ASSERT_EQ(sets.front(), &ref);
    const std::vector<uint8_t> texels = picture(5);
    std::vector<uint8_t> reach(static_cast<size_t>(kPitch / 4) * (kH + 1));
    engine::detail::makeReachMap(texels.data(), kW + 1, kH + 1, kPitch, reach.data());
    const uint32_t backdrop = 0xFF336699u;
    for (const BlitKernels* k : sets) {
        if (k == &ref) continue;
        SCOPED_TRACE(k->name);
        for (const Case& c : walks()) {
            SCOPED_TRACE("n " + std::to_string(c.n) + " at " + std::to_string(c.offset));
            for (const bool blend : {false, true})
                for (const bool withReach : {false, true})
                    for (const bool withBackdrop : {false, true}) {
                        const engine::detail::BilinearSource src{
                            texels.data(), kPitch, withReach ? reach.data() : nullptr,
                            withBackdrop ? &backdrop : nullptr};
                        std::vector<uint32_t> a = noise(80, 3),
                                              b = a;  // room for 65 pixels at offset 3
                        (blend ? ref.bilinearBlend : ref.bilinearOpaque)(
                            src, a.data() + c.offset, c.n, c.fu, c.fv, c.du, c.dv);
                        (blend ? k->bilinearBlend : k->bilinearOpaque)(src, b.data() + c.offset,
                                                                       c.n, c.fu, c.fv, c.du, c.dv);
                        ASSERT_EQ(a, b) << (blend ? "blended" : "opaque") << " bilinear walk"
                                        << (withReach ? ", reach map" : "")
                                        << (withBackdrop ? ", backdrop" : "");
                    }
            for (const bool backwards : {false, true}) {
                const int x = backwards ? kW - 1 : 0;
                const uint8_t* top = texels.data() + (c.fv >> 16) * kPitch + x * 4;
                const int n = std::min(c.n, kW - 1);
                const uint32_t fx = (c.fu >> 8) & 0xFF, fy = (c.fv >> 8) & 0xFF;
                for (const uint32_t ffx : {0u, fx})
                    for (const uint32_t ffy : {0u, fy}) {
                        std::vector<uint32_t> a = noise(80, 4), b = a;
                        ref.translated(top, kPitch, a.data() + c.offset, n, ffx, ffy, backwards);
                        k->translated(top, kPitch, b.data() + c.offset, n, ffx, ffy, backwards);
                        ASSERT_EQ(a, b) << "translated walk, fractions " << ffx << ", " << ffy
                                        << (backwards ? ", backwards" : "");
                    }
            }
            {
                const uint8_t* src = texels.data() + (c.fv >> 16) * kPitch + c.offset * 4;
                std::vector<uint32_t> a = noise(80, 6);
                // Two of three target pixels opaque (a frame's ground): they must stay so.
                for (size_t j = 0; j < a.size(); ++j)
                    if (j % 3) a[j] |= 0xFF000000u;
                std::vector<uint32_t> b = a, before = a;
                ref.blendRow(src, reinterpret_cast<uint8_t*>(a.data() + c.offset), c.n);
                k->blendRow(src, reinterpret_cast<uint8_t*>(b.data() + c.offset), c.n);
                ASSERT_EQ(a, b) << "blended row";
                for (size_t j = 0; j < a.size(); ++j) {
                    if (before[j] >> 24 == 255) {
                        ASSERT_EQ(a[j] >> 24, 255u) << "pixel " << j;
                    }
                }
            }
            for (const uint8_t alpha : {1, 90, 254}) {
                const uint16_t src[4] = {static_cast<uint16_t>(200 * alpha + 127),
                                         static_cast<uint16_t>(13 * alpha + 127),
                                         static_cast<uint16_t>(127),
                                         static_cast<uint16_t>(255 * alpha + 127)};
                std::vector<uint32_t> a = noise(80, 7), b = a;
                ref.fillRow(reinterpret_cast<uint8_t*>(a.data() + c.offset), c.n, src,
                            static_cast<uint16_t>(255 - alpha));
                k->fillRow(reinterpret_cast<uint8_t*>(b.data() + c.offset), c.n, src,
                           static_cast<uint16_t>(255 - alpha));
                ASSERT_EQ(a, b) << "filled row, alpha " << int{alpha};
            }
        }
    }
}

// Thin lines a few texels apart over patches of ground, some clear, some lines partly clear, so
// that a walk's probes meet every small reach (1, 2, 3...) and runs end right at the edge of
// what a reach covers.
constexpr int kSide = 96, kPitchL = (kSide + 5) * 4;
struct ThinLines {
    std::vector<uint8_t> texels, reach;
    ThinLines() : texels(static_cast<size_t>(kPitchL) * (kSide + 1), 0) {
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x < kPitchL / 4; ++x) {
                uint8_t* p = texels.data() + y * kPitchL + x * 4;
                const bool line = (x + 2 * y) % 11 == 0 || (3 * x - y + 300) % 17 == 0;
                const bool clear = (x / 24 + y / 24) % 2 == 1;
                p[0] = line ? 10 : 240;
                p[1] = line ? 20 : static_cast<uint8_t>(60 + x / 16 * 30 + y / 16 * 7);
                p[2] = 30;
                p[3] = line ? (x % 3 ? 255 : 140) : (clear ? 0 : 255);
            }
        reach.resize(static_cast<size_t>(kPitchL / 4) * (kSide + 1));
        engine::detail::makeReachMap(texels.data(), kSide + 1, kSide + 1, kPitchL, reach.data());
    }
};

TEST(BlitKernelsTest, ReachWalksGiveTheScalarPixelsAtEveryStepNearEdges) {
    const ThinLines lines;
    const std::vector<uint8_t>& texels = lines.texels;
    const std::vector<uint8_t>& reach = lines.reach;
    const uint32_t backdrop = 0xFF10E0A0u;
    // Steps across and down: one texel a pixel exactly and just over (where a group of flat
    // footprints may no longer be of one colour), shrunk, backwards, steep, diagonal,
    // magnified a lot and a little.
    const int32_t steps[][2] = {{65536, 0},     {65537, 0},       {-65536, 0},     {0, 65536},
                                {0, -65537},    {46341, 46341},   {65536, -65536}, {70000, 30000},
                                {1024, 40000},  {-300, -20000},   {20000, -300},   {2000, 1000},
                                {-4440, 20890}, {21845, 0},       {13107, 13107},  {100, 7},
                                {150000, 0},    {-140000, 90000}, {0, 131073}};
    const auto sets = engine::detail::runnableBlitKernels();
    const BlitKernels& ref = engine::detail::scalarBlitKernels();
    for (const auto& d : steps) {
        const int32_t du = d[0], dv = d[1];
        for (int start = 0; start < 40; ++start) {
            // Starts spread over the picture and over the fractions of a texel.
            const int n = 24 + start * 5 % 70;
            const int64_t spanU = int64_t{du} * n, spanV = int64_t{dv} * n;
            const int64_t uLo = std::max<int64_t>(0, -spanU),
                          uHi = (int64_t{kSide - 1} << 16) - std::max<int64_t>(0, spanU);
            const int64_t vLo = std::max<int64_t>(0, -spanV),
                          vHi = (int64_t{kSide - 1} << 16) - std::max<int64_t>(0, spanV);
            if (uHi <= uLo || vHi <= vLo) continue;
            const auto fu = static_cast<int32_t>(uLo + (uHi - uLo) * start / 40 + start * 1601),
                       fv = static_cast<int32_t>(vLo + (vHi - vLo) * (start * 7 % 40) / 40 +
                                                 start * 2909);
            if (fu >= uHi || fv >= vHi) continue;
            for (const BlitKernels* k : sets) {
                if (k == &ref) continue;
                for (const bool blend : {false, true})
                    for (const bool withBackdrop : {false, true}) {
                        const engine::detail::BilinearSource src{
                            texels.data(), kPitchL, reach.data(),
                            withBackdrop ? &backdrop : nullptr};
                        std::vector<uint32_t> a = noise(100, 8), b = a;
                        (blend ? ref.bilinearBlend : ref.bilinearOpaque)(src, a.data() + 1, n, fu,
                                                                         fv, du, dv);
                        (blend ? k->bilinearBlend : k->bilinearOpaque)(src, b.data() + 1, n, fu, fv,
                                                                       du, dv);
                        ASSERT_EQ(a, b)
                            << k->name << (blend ? " blended" : " opaque")
                            << (withBackdrop ? " over a backdrop" : "") << ", step " << du << ", "
                            << dv << ", from " << fu << ", " << fv << ", " << n << " pixels";
                    }
            }
        }
    }
}

// Bands of rows walked together: each row as the scalar walk gives it, whatever the offset
// between the rows (a turned picture's, none, across, down, backwards, more than a reach
// covers), the band's size and the row's length.
TEST(BlitKernelsTest, BandWalksGiveEachRowTheScalarPixels) {
    // The thin lines (small reaches) and the patches (large ones, up to the runs' lengths).
    struct Picture {
        std::vector<uint8_t> texels, reach;
        int w, h, pitch;
    };
    std::vector<Picture> pictures;
    {
        ThinLines lines;
        pictures.push_back({lines.texels, lines.reach, kSide, kSide, kPitchL});
        Picture patches{picture(5), {}, kW, kH, kPitch};
        patches.reach.resize(static_cast<size_t>(kPitch / 4) * (kH + 1));
        engine::detail::makeReachMap(patches.texels.data(), kW + 1, kH + 1, kPitch,
                                     patches.reach.data());
        pictures.push_back(std::move(patches));
    }
    const uint32_t backdrop = 0xFF10E0A0u;
    // A row's step and the offset from one row to the next, in 1/65536 texel.
    struct Band {
        int32_t du, dv, eu, ev;
    };
    const Band bands[] = {
        {21845, 0, 0, 21845},          {15447, 15447, -15447, 15447}, {-4440, 20890, -20890, -4440},
        {65536, 0, 0, 65536},          {13107, 13107, 0, 0},          {20000, -300, 300, 20000},
        {21845, 0, 140000, 0},         {2000, 1000, -1000, 2000},     {-21845, 0, 0, -21845},
        {46341, 46341, -46341, 46341}, {8000, 0, 90000, -30000},      {0, 8000, 25000, 61000}};
    const auto sets = engine::detail::runnableBlitKernels();
    const BlitKernels& ref = engine::detail::scalarBlitKernels();
    constexpr int kRows = engine::detail::kBandRows, kStride = 120;
    for (const Picture& pic : pictures)
        for (const Band& b : bands)
            for (int start = 0; start < 24; ++start) {
                const int n = 20 + start * 7 % 90, rows = 1 + start % kRows;
                // Every row's walk inside the picture: the band's corners are.
                int64_t uLo = 0, uHi = int64_t{pic.w - 1} << 16, vLo = 0,
                        vHi = int64_t{pic.h - 1} << 16;
                for (const int64_t i : {int64_t{0}, int64_t{n}})
                    for (const int64_t r : {int64_t{0}, int64_t{rows - 1}}) {
                        const int64_t du = i * b.du + r * b.eu, dv = i * b.dv + r * b.ev;
                        uLo = std::max(uLo, -du);
                        uHi = std::min(uHi, (int64_t{pic.w - 1} << 16) - du);
                        vLo = std::max(vLo, -dv);
                        vHi = std::min(vHi, (int64_t{pic.h - 1} << 16) - dv);
                    }
                if (uHi <= uLo || vHi <= vLo) continue;
                int32_t fu[kRows], fv[kRows];
                fu[0] = static_cast<int32_t>(uLo + (uHi - uLo) * start / 24 + start * 977);
                fv[0] =
                    static_cast<int32_t>(vLo + (vHi - vLo) * (start * 5 % 24) / 24 + start * 3301);
                if (fu[0] >= uHi || fv[0] >= vHi) continue;
                for (int r = 1; r < rows; ++r) {
                    fu[r] = fu[0] + r * b.eu;
                    fv[r] = fv[0] + r * b.ev;
                }
                for (const BlitKernels* k : sets)
                    for (const bool blend : {false, true})
                        for (const bool withBackdrop : {false, true}) {
                            const engine::detail::BilinearSource src{
                                pic.texels.data(), pic.pitch, pic.reach.data(),
                                withBackdrop ? &backdrop : nullptr};
                            std::vector<uint32_t> want = noise(kStride * kRows, 8), got = want;
                            for (int r = 0; r < rows; ++r)
                                (blend ? ref.bilinearBlend : ref.bilinearOpaque)(
                                    src, want.data() + 1 + r * kStride, n, fu[r], fv[r], b.du,
                                    b.dv);
                            (blend ? k->bilinearRowsBlend : k->bilinearRowsOpaque)(
                                src, got.data() + 1, kStride * 4, rows, n, fu, fv, b.du, b.dv);
                            ASSERT_EQ(want, got)
                                << k->name << (blend ? " blended" : " opaque")
                                << (withBackdrop ? " over a backdrop" : "") << ", step " << b.du
                                << ", " << b.dv << ", rows " << b.eu << ", " << b.ev << " apart, "
                                << rows << " rows from " << fu[0] << ", " << fv[0] << ", " << n
                                << " pixels, picture " << pic.w << "x" << pic.h;
                        }
            }
}

TEST(BlitKernelsTest, TheProcessorsBestSetIsInUseAndRunnable) {
    const auto sets = engine::detail::runnableBlitKernels();
    bool found = false;
    for (const BlitKernels* k : sets) found |= k == &engine::detail::blitKernels();
    EXPECT_TRUE(found) << engine::detail::blitPathName();
#if defined(__aarch64__)
    EXPECT_STREQ(engine::detail::blitPathName(), "neon");
#elif defined(__x86_64__)
    EXPECT_GE(sets.size(), 2u);  // the scalar one and at least SSE2
#endif
}

// A picture drawn far smaller than it is (a tiled backdrop in a view of one pixel): one step of
// the walk crosses thousands of texels, so the runs' longer steps would overflow. The walk is
// one pixel long there, and every set still gives the scalar pixel.
TEST(BlitKernelsTest, AWalkWithStepsOfThousandsOfTexelsGivesTheScalarPixel) {
    const std::vector<uint8_t> texels = picture(8);
    std::vector<uint8_t> reach(static_cast<size_t>(kPitch / 4) * (kH + 1));
    engine::detail::makeReachMap(texels.data(), kW + 1, kH + 1, kPitch, reach.data());
    const BlitKernels& ref = engine::detail::scalarBlitKernels();
    const engine::detail::BilinearSource src{texels.data(), kPitch, reach.data(), nullptr};
    const int32_t kSteps[] = {-116235988, 116235988, INT32_MAX, INT32_MIN + 1};
    for (const BlitKernels* k : engine::detail::runnableBlitKernels())
        for (const int32_t du : kSteps)
            for (const bool blend : {false, true}) {
                std::vector<uint32_t> a = noise(4, 9), b = a;
                (blend ? ref.bilinearBlend : ref.bilinearOpaque)(src, a.data(), 1, 40 << 16,
                                                                 30 << 16, du, du / 3);
                (blend ? k->bilinearBlend : k->bilinearOpaque)(src, b.data(), 1, 40 << 16, 30 << 16,
                                                               du, du / 3);
                ASSERT_EQ(a, b) << k->name << ", step " << du << (blend ? ", blended" : "");
            }
}
