#pragma once
// Engine-internal: the UI font (wqy-microhei, which covers Chinese) opened once per pixel size.

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

class FontCache {
public:
    explicit FontCache(std::string path = PEEPSTER_FONT_PATH) : path_(std::move(path)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `pixelSize`, opened on first use; null (logged once) if it cannot be opened.
    TTF_Font* font(int pixelSize);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
    bool failed_ = false;
};

}  // namespace engine::detail
