#include "engine/render/font_cache.h"

#include <SDL_ttf.h>

#include "engine/platform/log.h"
#include "engine/render/native_runtime.h"

namespace engine::detail {

FontCache::~FontCache() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontCache::font(int pixelSize) {
    if (failed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (!ensureTtf()) {
        failed_ = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
    if (!f) {
        log("font could not be opened: " + path_ + " (" + TTF_GetError() + ")");
        failed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

}  // namespace engine::detail
