#pragma once
// Engine-internal: the pixel size of a picture file from its header alone, so that sprites know
// their size without decoding (rendering-off runs never decode).

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::detail {

struct PictureSize {
    float width = 0.f;
    float height = 0.f;
};

/// The declared size of an SVG document: its width and height attributes (plain numbers or
/// "px"), else its viewBox. Nothing if neither gives a positive size.
std::optional<PictureSize> svgDeclaredSize(std::string_view document);

/// The size in the IHDR chunk of PNG bytes. Nothing if they are no PNG.
std::optional<PictureSize> pngHeaderSize(std::string_view bytes);

/// Reads the header of `file` (.svg or .png, by extension) and gives its size.
std::optional<PictureSize> pictureFileSize(const std::filesystem::path& file);

}  // namespace engine::detail
