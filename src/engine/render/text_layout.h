#pragma once
// Engine-internal: a UTF-8 text laid out in lines from a GlyphCache, the way SDL_ttf's wrapped
// rendering lays it out (same line breaks, same picture size, same glyph places), and composed
// into RGBA pixels. Laying out and composing reuse the layout's lists: once they have grown to
// the longest text, neither allocates.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::detail {

class GlyphCache;
struct Glyph;

/// Where the glyphs of one text go in its picture.
struct TextLayout {
    struct Placed {
        const Glyph* glyph;
        int x, y;  // the bitmap's top-left pixel in the picture (y down)
    };
    struct Line {
        uint32_t begin, end;  // code points [begin, end) of the line, its newline left out
    };
    /// The picture's size in pixels; 0 x 0 when there is nothing to draw.
    int width = 0;
    int height = 0;
    std::vector<Placed> glyphs;
    std::vector<Line> lines;
    std::vector<char32_t> codepoints;
};

/// Lays out `utf8` (invalid bytes read as U+FFFD) with the glyphs of `glyphs`: lines break at
/// newlines and, where `wrap` is above 0, before the first character that would take the line
/// past `wrap` pixels, after the line's last space or tab if it has one (inside the word
/// otherwise: Chinese has no spaces). `column` aligns each line in the picture: 0 left,
/// 1 centre, 2 right. With `wrap` above 0 the picture is `wrap` wide (a single line aligned
/// left: as wide as its text, at most `wrap`); otherwise as wide as its longest line.
void layoutText(GlyphCache& glyphs, std::string_view utf8, int wrap, int column, TextLayout& out);

/// Writes the picture of `layout` into RGBA bytes (R, G, B, A; `pitch` bytes a row, room for
/// layout.width x layout.height): colour `r, g, b` everywhere, alpha the glyphs' coverage
/// times `a` / 255.
void composeText(const GlyphCache& glyphs, const TextLayout& layout, uint8_t r, uint8_t g,
                 uint8_t b, uint8_t a, uint8_t* pixels, int pitch);

}  // namespace engine::detail
