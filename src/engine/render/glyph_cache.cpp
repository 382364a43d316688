#include "engine/render/glyph_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>

#include "engine/render/font_cache.h"

namespace engine::detail {
namespace {

// The characters numbers are written with. A HUD rewrites its counters every second, so the
// pairs among these are all measured at once, the first time one is asked for: a counter that
// reaches a digit pair it has not shown before then costs no measuring, and no allocation.
constexpr std::string_view kNumberChars = "0123456789:.-";

int numberIndex(char32_t c) {
    if (c >= 0x80) return -1;
    const size_t i = kNumberChars.find(static_cast<char>(c));
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// `c` as UTF-8 at `out` (room for 4 bytes); returns the bytes written.
int encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The width SDL_ttf gives two glyphs with the second's pen at `pen`: from the leftmost to the
// rightmost of their bitmaps and the final pen position.
int pairWidth(const Glyph& a, const Glyph& b, int pen) {
    const int right = std::max({a.left + a.width, pen + b.left + b.width, pen + b.advance});
    const int left = std::min({0, a.left, pen + b.left});
    return right - left;
}

}  // namespace

GlyphCache::GlyphCache(FontCache& fonts, int pixelSize) : fonts_(fonts), pixelSize_(pixelSize) {
    if (TTF_Font* font = fonts_.font(pixelSize_)) {
        valid_ = true;
        ascent_ = TTF_FontAscent(font);
        height_ = TTF_FontHeight(font);
        lineSkip_ = TTF_FontLineSkip(font);
    }
}

const Glyph& GlyphCache::glyph(char32_t c) {
    if (c < 128) {
        if (!asciiKnown_[c]) {
            ascii_[c] = rasterise(c);
            asciiKnown_[c] = true;
        }
        return ascii_[c];
    }
    if (auto it = others_.find(c); it != others_.end()) return it->second;
    return others_.emplace(c, rasterise(c)).first->second;
}

Glyph GlyphCache::rasterise(char32_t c) {
    Glyph g;
    TTF_Font* font = valid_ ? fonts_.font(pixelSize_) : nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    g.left = minx;
    g.top = maxy;
    if (maxx <= minx || maxy <= miny) return g;  // a space: an advance and no ink
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    // SDL_ttf draws a lone glyph as a one-glyph line: the pen starts far enough right that
    // nothing lies left of the surface, and the baseline is `ascent` rows below the top unless
    // the glyph rises above that.
    const int x0 = std::max(0, -minx) + minx;
    const int y0 = std::max(0, maxy - ascent_) + ascent_ - maxy;
    const int w = std::min(maxx - minx, s->w - x0), h = std::min(maxy - miny, s->h - y0);
    if (w > 0 && h > 0 && x0 >= 0 && y0 >= 0 && s->format->BytesPerPixel == 4) {
        g.width = w;
        g.height = h;
        g.offset = static_cast<uint32_t>(coverage_.size());
        coverage_.resize(coverage_.size() + static_cast<size_t>(w) * h);
        const int alphaShift = s->format->Ashift;
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                                  static_cast<const uint8_t*>(s->pixels) + (y0 + y) * s->pitch) +
                              x0;
            uint8_t* out = coverage_.data() + g.offset + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(row[x] >> alphaShift);
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return g;
}

int GlyphCache::kerning(char32_t first, char32_t second) {
    const int i = numberIndex(first), j = numberIndex(second);
    if (i >= 0 && j >= 0) {
        if (numberPairs_.empty()) {
            const size_t n = kNumberChars.size();
            numberPairs_.resize(n * n);
            for (size_t a = 0; a < n; ++a)
                for (size_t b = 0; b < n; ++b)
                    numberPairs_[a * n + b] =
                        static_cast<int8_t>(measurePair(static_cast<char32_t>(kNumberChars[a]),
                                                        static_cast<char32_t>(kNumberChars[b])));
        }
        return numberPairs_[static_cast<size_t>(i) * kNumberChars.size() + static_cast<size_t>(j)];
    }
    const uint64_t key = (static_cast<uint64_t>(first) << 32) | second;
    if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    const int k = measurePair(first, second);
    pairs_.emplace(key, static_cast<int8_t>(k));
    return k;
}

int GlyphCache::measurePair(char32_t first, char32_t second) {
    const Glyph a = glyph(first);
    const Glyph b = glyph(second);
    TTF_Font* font = valid_ ? fonts_.font(pixelSize_) : nullptr;
    if (!font) return 0;
    char text[9] = {};
    const int n = encodeUtf8(first, text);
    encodeUtf8(second, text + n);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text, &w, &h) != 0) return 0;
    // SDL_ttf shapes the pair (its kerning lives in the font's positioning tables, out of reach
    // of TTF_GetFontKerningSizeGlyphs): find the pen offset, nearest 0 first, that gives the
    // width it measured. Where several do (the first glyph's ink covers the second), 0 or the
    // smallest serves as well as any.
    const int range = std::max(4, pixelSize_ / 2);
    for (int d = 0; d <= range; ++d)
        for (int k : {-d, d})
            if (pairWidth(a, b, a.advance + k) == w) return std::clamp(k, -127, 127);
    return 0;
}

}  // namespace engine::detail
