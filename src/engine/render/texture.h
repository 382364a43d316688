#pragma once
// Pictures: an SVG (rasterised by SDL_image's nanosvg) or a PNG. Only the file's header is read
// when a texture is made; the pixels are decoded on first draw, and a GPU texture is made for
// each render target that draws it.

#include <cstddef>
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
    /// Small SVGs are rasterised at this multiple of their declared size, for crispness.
    static constexpr float kSvgRasterScale = 2.f;
    /// SVGs whose longer declared side is above this are rasterised at their declared size: they
    /// are drawn at about that size or less (backgrounds, panels), and at twice it a screen-sized
    /// picture would take four times the memory for no visible gain.
    static constexpr float kSvgLargeSide = 256.f;
    /// Decoded pixels per declared pixel for an SVG of the declared size `width` x `height`.
    static float svgRasterScale(float width, float height);

    /// The picture in `file` (.svg, else read as PNG). Reads only the header now; null if the
    /// file is missing or its header gives no size.
    static TexturePtr fromFile(const std::filesystem::path& file);
    /// A picture of `width` x `height` pixels from RGBA bytes (rows top first, 4 bytes R, G, B,
    /// A per pixel; copied). Null for a size below 1.
    static TexturePtr fromPixels(int width, int height, const uint8_t* rgba);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels of the decoded picture (an SVG's declared size x svgRasterScale()).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Decoded pixels per declared pixel: svgRasterScale() for SVGs, 1 otherwise.
    float rasterScale() const { return rasterScale_; }
    /// The file it comes from; empty for pictures made from pixels.
    const std::filesystem::path& file() const { return file_; }
    /// True while the pixels are decoded (from the first draw until they are dropped, when the
    /// picture has not been drawn for a few seconds).
    bool decoded() const;
    /// Bytes of pixels the picture holds now: its decoded pixels and its mirrored and resized
    /// copies (for tests and benchmarks).
    size_t pixelBytes() const;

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
