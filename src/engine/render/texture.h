#pragma once
// Pictures: an SVG (rasterised by SDL_image's nanosvg) or a PNG. Only the file's header is read
// when a texture is made; the pixels are decoded on first draw, and a GPU texture is made for
// each render target that draws it.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

namespace detail {
struct TextureNative;
}

class Texture;
/// Textures are shared by the sprites, materials and caches that use them.
using TexturePtr = std::shared_ptr<Texture>;

/// A picture of width() x height() pixels. Not copyable; share it through TexturePtr.
class Texture {
public:
    /// SVGs are rasterised at this multiple of their declared size, for crispness.
    static constexpr float kSvgRasterScale = 2.f;

    /// The picture in `file` (.svg, else read as PNG). Reads only the header now; null if the
    /// file is missing or its header gives no size.
    static TexturePtr fromFile(const std::filesystem::path& file);
    /// A picture of `width` x `height` pixels from RGBA bytes (rows top first, 4 bytes R, G, B,
    /// A per pixel; copied). Null for a size below 1.
    static TexturePtr fromPixels(int width, int height, const uint8_t* rgba);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels of the decoded picture (an SVG's declared size x kSvgRasterScale).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Decoded pixels per declared pixel: kSvgRasterScale for SVGs, 1 otherwise.
    float rasterScale() const { return rasterScale_; }
    /// The file it comes from; empty for pictures made from pixels.
    const std::filesystem::path& file() const { return file_; }
    /// True once the pixels have been decoded (on first draw).
    bool decoded() const;

    /// Engine internals (the decoded surface and the per-target GPU textures).
    detail::TextureNative& native() const { return *native_; }

private:
    friend struct detail::TextureNative;
    Texture();

    std::unique_ptr<detail::TextureNative> native_;
    int width_ = 0;
    int height_ = 0;
    float rasterScale_ = 1.f;
    std::filesystem::path file_;
};

}  // namespace engine
