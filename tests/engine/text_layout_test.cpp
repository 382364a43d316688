// Text laid out from cached glyphs against SDL_ttf's own wrapped rendering of the same text:
// the same picture size, the same ink in the same places.

#include "engine/render/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/font_cache.h"
#include "engine/render/glyph_cache.h"

namespace {

using engine::detail::FontCache;
using engine::detail::TextLayout;

// Draws the same text twice, once with SDL_ttf's wrapped rendering and once with layoutText
// followed by composeText, and reduces both to alpha pictures that can be compared. Both paths
// take their font from the one FontCache made in the test body, at the same size. The test goes
// from coarse to fine: picture size, then ink box, then pixels. The ink box is not kept up to date
// by itself, so findInk has to run after alpha is filled.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const {
        // Outside the picture reads as no ink, so the comparison can run over the larger of two
        // sizes and look a column past an edge.
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[size_t(y) * width + x];
    }
    // Ink box: columns [x0, x1), rows [y0, y1).
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    void findInk() {
        // A picture without ink keeps x0 = y0 = 1048576 and x1 = y1 = 0, an inverted box.
        x0 = y0 = 1 << 20;
        x1 = y1 = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
    }
};

Picture sdlTtf(FontCache& fonts, const std::string& text, int size, int wrap, int column) {
    Picture p;
    TTF_Font* font = fonts.font(size);
    if (!font || text.empty()) return p;
    // The alignment is state kept in the font, not an argument of the render call, so it is set
    // before rendering.
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!s) return p;
    // In RGBA32 the alpha is byte 3 of a pixel on either byte order, which the copy below relies
    // on. Rows are stepped by pitch because they may be padded.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    p.width = c->w;
    p.height = c->h;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            p.alpha.push_back(static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3]);
    SDL_FreeSurface(c);
    p.findInk();
    return p;
}

Picture ours(FontCache& fonts, const std::string& text, int size, int wrap, int column) {
    Picture p;
    TextLayout layout;
    engine::detail::layoutText(fonts.glyphs(size), text, wrap, column, layout);
    p.width = layout.width;
    p.height = layout.height;
    std::vector<uint8_t> rgba(size_t(p.width) * p.height * 4);
    // Empty text gives a buffer of size 0, and composing is then skipped.
    if (!rgba.empty())
        engine::detail::composeText(fonts.glyphs(size), layout, 255, 255, 255, 255, rgba.data(),
                                    p.width * 4);
    for (size_t i = 3; i < rgba.size(); i += 4) p.alpha.push_back(rgba[i]);
    p.findInk();
    return p;
}

struct Case {
    const char* name;
    std::string text;
    int size, wrap, column;
    bool exact = true;  // no kerned pair: pixel for pixel
};

// One fresh fixture per entry of kCases.
class TextLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextLayoutTest, MatchesSdlTtfsWrappedRendering) {
    const Case& c = GetParam();
    FontCache fonts;
    const Picture want = sdlTtf(fonts, c.text, c.size, c.wrap, c.column);
    const Picture got = ours(fonts, c.text, c.size, c.wrap, c.column);
    // SDL_ttf kerns by fractions of a pixel, we by whole pixels: a kerned line may end a pixel
    // sooner or later.
    const int slack = c.exact ? 0 : 1;
    EXPECT_NEAR(got.width, want.width, slack);
    EXPECT_EQ(got.height, want.height);
    // Without text the reference returns before findInk, with x0 = 0, while ours has run it and
    // holds 1048576. The box checks below would fail on that.
    if (want.width == 0) return;
    EXPECT_NEAR(got.x0, want.x0, 1);
    EXPECT_NEAR(got.x1, want.x1, 1);
    EXPECT_NEAR(got.y0, want.y0, 1);
    EXPECT_NEAR(got.y1, want.y1, 1);
    // The same glyphs in the same places, not just the same box: every inked pixel of one has
    // ink in the other within `slack` columns, and without slack nearly all pixels are alike.
    int differing = 0, unmatched = 0, inked = 0;
    // With slack 0 this looks at the same column alone; with slack 1 at three columns.
    auto inkNear = [&](const Picture& p, int x, int y) {
        for (int dx = -slack; dx <= slack; ++dx)
            if (p.at(x + dx, y) > 16) return true;
        return false;
    };
    for (int y = 0; y < std::max(got.height, want.height); ++y)
        for (int x = 0; x < std::max(got.width, want.width); ++x) {
            inked += want.at(x, y) > 0;
            differing += std::abs(got.at(x, y) - want.at(x, y)) > 16;
            // Strong ink, above 128, needs more than faint ink, above 16, near it in the other
            // picture. Testing both directions catches missing glyphs as well as extra ones.
            unmatched += (want.at(x, y) > 128 && !inkNear(got, x, y)) ||
                         (got.at(x, y) > 128 && !inkNear(want, x, y));
        }
    EXPECT_EQ(unmatched, 0);
    if (c.exact) {
        // Integer division: 1250 inked pixels allow 12 that differ.
        EXPECT_LE(differing, inked / 100) << differing << " of " << inked << " differ";
    }
}

// Wrap 0 breaks lines at newlines alone; column is 0 left, 1 centre, 2 right.
const Case kCases[] = {
    {"latin_title", "Peepster", 72, 700, 1},
    {"chinese_subtitle", "视觉训练", 36, 700, 1},
    {"countdown_left", "00:59", 28, 180, 0},
    {"countdown_right", "01:00", 28, 180, 2},
    {"end_message", "剩余时间为0，游戏结束", 28, 0, 0},
    {"chinese_wrapped_in_words", "剩余时间为0，游戏结束", 28, 120, 0},
    {"latin_wrapped_at_spaces_left", "Score twelve and level three", 22, 120, 0},
    {"latin_wrapped_at_spaces_centre", "Score twelve and level three", 22, 120, 1},
    {"latin_wrapped_at_spaces_right", "Score twelve and level three", 22, 120, 2},
    {"newline", "第一行\nsecond line", 28, 400, 1},
    {"newline_no_wrap", "ab\n\ncd efg", 28, 0, 2},
    {"mixed", "得分: 120 coins 金币", 34, 200, 1},
    {"kerned_pairs", "AV To P. Yo", 44, 600, 0, false},
    {"kerned_pairs_centred", "WAVE Tokyo", 36, 400, 1, false},
    {"long_word_cut", "Supercalifragilistic", 28, 90, 0},
    {"empty", "", 28, 100, 1},
};

// The case name becomes the test's name, so names must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TextLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
