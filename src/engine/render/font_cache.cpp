/*
 * Opens one font on first use and resizes that same handle for each text, while glyph caches for
 * each requested size are kept beside it.
 */
#include "engine/render/font_cache.h"

#include <SDL_ttf.h>

#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/native_runtime.h"

namespace engine::detail {

FontCache::FontCache(std::string path) : path_(std::move(path)) {}

FontCache::~FontCache() {
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* FontCache::font(int pixelSize) {
    // A failed open is remembered, so later calls neither retry nor log; a failed resize is not,
    // and may be tried again.
    if (failed_) return nullptr;
    if (font_ && size_ == pixelSize) return font_;
    if (!font_) {
        if (!ensureTtf()) {
            failed_ = true;
            return nullptr;
        }
        font_ = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
        if (!font_) {
            log("font could not be opened: " + path_ + " (" + TTF_GetError() + ")");
            failed_ = true;
            return nullptr;
        }
    } else if (TTF_SetFontSize(font_, pixelSize) != 0) {
        log("font size " + std::to_string(pixelSize) + " could not be set (" + TTF_GetError() +
            ")");
        return nullptr;
    }
    size_ = pixelSize;
    return font_;
}

GlyphCache& FontCache::glyphs(int pixelSize) {
    for (auto& g : glyphs_)
        if (g->pixelSize() == pixelSize) return *g;
    // Building a GlyphCache calls font(), which resizes the shared handle. Holding it by pointer
    // keeps returned references good when the vector grows.
    glyphs_.push_back(std::make_unique<GlyphCache>(*this, pixelSize));
    return *glyphs_.back();
}

}  // namespace engine::detail
