#pragma once
// Engine-internal: the UI font (wqy-microhei, which covers Chinese), opened once and set to the
// pixel size each text asks for (opening the collection costs milliseconds and memory per face).

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

class FontCache {
public:
    explicit FontCache(std::string path = PEEPSTER_FONT_PATH) : path_(std::move(path)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font set to `pixelSize`, opened on first use; null (logged once) if it cannot be
    /// opened. The size holds until the next call: use the font before asking again.
    TTF_Font* font(int pixelSize);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    bool failed_ = false;
};

}  // namespace engine::detail
