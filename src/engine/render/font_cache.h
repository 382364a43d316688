#pragma once
// Engine-internal: the UI font (wqy-microhei, which covers Chinese), opened once and set to the
// pixel size each text asks for (opening the collection costs milliseconds and memory per face),
// and the glyphs rasterised from it, per pixel size.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/glyph_cache.h"
#include "engine/render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

class FontCache {
public:
    explicit FontCache(std::string path = PEEPSTER_FONT_PATH);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font set to `pixelSize`, opened on first use; null (logged once) if it cannot be
    /// opened. The size holds until the next call: use the font before asking again.
    TTF_Font* font(int pixelSize);
    /// The glyphs at `pixelSize`, made on first use and kept for the cache's lifetime.
    GlyphCache& glyphs(int pixelSize);
    /// Scratch lines and glyph places for laying out one text at a time (kept, so that laying
    /// out allocates nothing once it has grown to the longest text).
    TextLayout& layoutScratch() { return scratch_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    bool failed_ = false;
    std::vector<std::unique_ptr<GlyphCache>> glyphs_;
    TextLayout scratch_;
};

}  // namespace engine::detail
