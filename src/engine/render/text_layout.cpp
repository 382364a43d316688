#include "engine/render/text_layout.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "engine/render/glyph_cache.h"

namespace engine::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends the code points of `s` to `out`; a byte that starts no valid sequence reads as
// U+FFFD, byte-order marks are dropped (SDL_ttf draws nothing for them either).
void decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        char32_t c = kReplacement;
        if (len == 1) {
            c = b;
        } else if (len > 1 && i + static_cast<size_t>(len) <= n) {
            char32_t v = b & (0x7F >> len);
            bool ok = true;
            for (int k = 1; k < len && ok; ++k) {
                ok = (p[i + static_cast<size_t>(k)] & 0xC0) == 0x80;
                v = (v << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
            }
            static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) c = v;
            if (!ok) len = 1;
        } else {
            len = 1;
        }
        i += static_cast<size_t>(len);
        if (c == 0xFEFF || c == 0xFFFE) continue;
        out.push_back(c);
    }
}

bool isDelimiter(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Extents of a run of glyphs laid out from pen 0: left and right from the bitmaps and the final
// pen, top and bottom from the bitmaps and the font's line box.
struct Extents {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, pen = 0;
    int width() const { return std::max(maxX, pen) - minX; }
};

// Adds `c` to `e` (after the glyph `prev`, 0 for none). Carriage returns draw nothing.
void extend(GlyphCache& glyphs, Extents& e, char32_t prev, char32_t c) {
    if (c == '\r') return;
    const Glyph& g = glyphs.glyph(c);
    if (prev) e.pen += glyphs.kerning(prev, c);
    const int x = e.pen + g.left;
    e.minX = std::min(e.minX, x);
    e.maxX = std::max(e.maxX, x + g.width);
    const int y = glyphs.ascent() - g.top;
    e.minY = std::min(e.minY, y);
    e.maxY = std::max(e.maxY, y + g.height);
    e.pen += g.advance;
}

// How many code points from `from` fit in `wrap` pixels (a newline always does, and ends it).
uint32_t fitting(GlyphCache& glyphs, const std::vector<char32_t>& cps, uint32_t from, int wrap) {
    Extents e;
    e.maxY = glyphs.height();
    char32_t prev = 0;
    uint32_t count = 0;
    for (uint32_t i = from; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == '\n') return count + 1;
        extend(glyphs, e, prev, c);
        if (e.maxX - e.minX > wrap) break;
        ++count;
        if (c != '\r') prev = c;
    }
    return count;
}

// Splits the code points into lines.
void breakLines(GlyphCache& glyphs, int wrap, TextLayout& out) {
    const std::vector<char32_t>& cps = out.codepoints;
    const auto n = static_cast<uint32_t>(cps.size());
    uint32_t pos = 0;
    while (pos < n) {
        const uint32_t begin = pos;
        uint32_t limit = UINT32_MAX;
        if (wrap > 0) limit = std::max<uint32_t>(1, fitting(glyphs, cps, pos, wrap));
        uint32_t count = 0, afterDelimiter = UINT32_MAX, end = UINT32_MAX;
        while (pos < n) {
            const char32_t c = cps[pos++];
            ++count;
            if (c == '\n') {
                end = pos - 1;
                break;
            }
            if (wrap > 0 && isDelimiter(c)) afterDelimiter = pos;
            if (count == limit) break;
        }
        if (end == UINT32_MAX) {
            // Cut after the last space of the line if there is one, in the word otherwise.
            if (afterDelimiter != UINT32_MAX && pos < n) pos = afterDelimiter;
            end = pos;
        }
        out.lines.push_back({begin, end});
    }
}

}  // namespace

void layoutText(GlyphCache& glyphs, std::string_view utf8, int wrap, int column, TextLayout& out) {
    out.width = out.height = 0;
    out.glyphs.clear();
    out.lines.clear();
    out.codepoints.clear();
    if (!glyphs.valid()) return;
    decodeUtf8(utf8, out.codepoints);
    if (out.codepoints.empty()) return;
    breakLines(glyphs, wrap, out);
    const std::vector<char32_t>& cps = out.codepoints;

    // The rows of the first line: the line box, or more where glyphs reach beyond it.
    Extents all;
    all.maxY = glyphs.height();
    int widest = 0;
    for (const TextLayout::Line& line : out.lines) {
        Extents e;
        char32_t prev = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            extend(glyphs, e, prev, cps[i]);
            if (cps[i] != '\r') prev = cps[i];
        }
        all.minY = std::min(all.minY, e.minY);
        all.maxY = std::max(all.maxY, e.maxY);
        widest = std::max(widest, e.width());
    }
    const int lineCount = static_cast<int>(out.lines.size());
    if (wrap > 0)
        out.width = lineCount <= 1 && column == 0 ? std::min(wrap, widest) : wrap;
    else
        out.width = widest;
    if (out.width <= 0) {
        out.width = 0;
        return;
    }
    out.height =
        std::max(all.maxY - all.minY, glyphs.lineSkip()) + glyphs.lineSkip() * (lineCount - 1);

    for (int l = 0; l < lineCount; ++l) {
        const TextLayout::Line& line = out.lines[static_cast<size_t>(l)];
        Extents e;
        char32_t prev = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            extend(glyphs, e, prev, cps[i]);
            if (cps[i] != '\r') prev = cps[i];
        }
        const int lineWidth = e.width();
        // Centred lines round up: SDL_ttf places them so.
        int offset = column == 2   ? out.width - lineWidth
                     : column == 1 ? (out.width - lineWidth + 1) / 2
                                   : 0;
        offset = std::max(0, offset);
        int pen = -e.minX + offset;
        const int baseline = -e.minY + l * glyphs.lineSkip() + glyphs.ascent();
        prev = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const char32_t c = cps[i];
            if (c == '\r') continue;
            const Glyph& g = glyphs.glyph(c);
            if (prev) pen += glyphs.kerning(prev, c);
            if (g.width > 0) out.glyphs.push_back({&g, pen + g.left, baseline - g.top});
            pen += g.advance;
            prev = c;
        }
    }
}

void composeText(const GlyphCache& glyphs, const TextLayout& layout, uint8_t r, uint8_t g,
                 uint8_t b, uint8_t a, uint8_t* pixels, int pitch) {
    const int w = layout.width, h = layout.height;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            row[4 * x] = r;
            row[4 * x + 1] = g;
            row[4 * x + 2] = b;
            row[4 * x + 3] = 0;
        }
    }
    const uint8_t* coverage = glyphs.coverage();
    for (const TextLayout::Placed& p : layout.glyphs) {
        const Glyph& gl = *p.glyph;
        const int x0 = std::max(0, p.x), x1 = std::min(w, p.x + gl.width);
        const int y0 = std::max(0, p.y), y1 = std::min(h, p.y + gl.height);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* src = coverage + gl.offset + static_cast<size_t>(y - p.y) * gl.width;
            uint8_t* dst = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = x0; x < x1; ++x) {
                // Overlapping glyphs (kerned pairs) keep the larger coverage.
                const int cov = a == 255 ? src[x - p.x] : src[x - p.x] * a / 255;
                uint8_t& out = dst[4 * x + 3];
                if (cov > out) out = static_cast<uint8_t>(cov);
            }
        }
    }
}

}  // namespace engine::detail
