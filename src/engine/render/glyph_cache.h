#pragma once
// Engine-internal: the glyphs of the UI font at one pixel size, each rasterised once through
// SDL_ttf and kept as 8-bit coverage, with the font's line metrics and the pair adjustments
// (kerning) that SDL_ttf's shaping applies. Laying out and drawing a text from these costs no
// rasterising and, once the glyphs and pairs it uses have been seen, no heap allocation.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class FontCache;

/// One glyph: its pen advance and its coverage bitmap, placed against the pen (pixels, y down
/// from the baseline's row: the bitmap's top row is `top` rows above the baseline).
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint32_t offset = 0;  // first byte of the bitmap in GlyphCache::coverage()
};

class GlyphCache {
public:
    /// The glyphs of `fonts`' font at `pixelSize` (the font is asked for that size on a miss).
    GlyphCache(FontCache& fonts, int pixelSize);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    int pixelSize() const { return pixelSize_; }
    /// False when the font could not be had: no glyph then has a bitmap.
    bool valid() const { return valid_; }
    /// Rows from a line's top to its baseline.
    int ascent() const { return ascent_; }
    /// Rows of a line box (the font's height).
    int height() const { return height_; }
    /// Rows from one line's top to the next.
    int lineSkip() const { return lineSkip_; }

    /// The glyph of `codepoint`, rasterised on first use (one that cannot be had is empty, with
    /// no advance). The reference stays good for the cache's lifetime.
    const Glyph& glyph(char32_t codepoint);
    /// The pen's adjustment between `first` and `second` (pixels, usually 0 or negative).
    int kerning(char32_t first, char32_t second);
    /// Coverage bytes (0 transparent, 255 covered), rows of Glyph::width bytes.
    const uint8_t* coverage() const { return coverage_.data(); }

private:
    Glyph rasterise(char32_t codepoint);
    int measurePair(char32_t first, char32_t second);

    FontCache& fonts_;
    int pixelSize_;
    bool valid_ = false;
    int ascent_ = 0, height_ = 0, lineSkip_ = 0;
    // Printable ASCII looked up by index; everything else by hash.
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> asciiKnown_{};
    std::unordered_map<char32_t, Glyph> others_;
    std::unordered_map<uint64_t, int8_t> pairs_;
    std::vector<int8_t> numberPairs_;  // every pair of the characters of numbers
    std::vector<uint8_t> coverage_;
};

}  // namespace engine::detail
