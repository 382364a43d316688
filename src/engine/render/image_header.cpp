/*
 * Finds a picture's width and height from the text or bytes at the start of its file, without
 * decoding the image. pictureFileSize reads the head and picks the parser by extension: .png goes
 * to the PNG header check, anything else is searched for an SVG root tag. Each parser returns
 * either two positive sizes or nothing.
 */
#include "engine/render/image_header.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::detail {
namespace {

// The value of attribute `name` inside `tag`, or empty. Matches whole attribute names only, so
// "width" does not match "stroke-width".
std::string_view attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        bool startsName = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                     tag[at - 1] == '\t' || tag[at - 1] == '\r');
        size_t p = at + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (startsName && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char quote = tag[p];
                size_t end = tag.find(quote, p + 1);
                if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
            }
            return {};
        }
        // Resumes past the rejected match, so the search moves forward: in stroke-width="2"
        // width="64" the first hit follows a '-', and the second gives 64.
        at = p;
    }
    return {};
}

// A length such as "256", "256px" or "12.5"; units other than px (and percentages) are refused.
std::optional<float> length(std::string_view text) {
    // strtof needs a terminated string, which a view into the tag is not.
    std::string s(text);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    if (!unit.empty() && unit != "px") return std::nullopt;
    // Written as a negation so that NaN, which strtof can parse, is refused along with zero and
    // negatives.
    if (!(v > 0.f)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<PictureSize> svgDeclaredSize(std::string_view doc) {
    size_t open = doc.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = doc.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    // The slice keeps the blank after "<svg", which attribute() needs to accept the first
    // attribute.
    std::string_view tag = doc.substr(open + 4, close - open - 4);
    auto w = length(attribute(tag, "width"));
    auto h = length(attribute(tag, "height"));
    // Both must be usable: width="100%" with height="50" falls through to the viewBox for both
    // values.
    if (w && h) return PictureSize{*w, *h};
    std::string box(attribute(tag, "viewBox"));
    float v[4] = {0, 0, 0, 0};
    const char* p = box.c_str();
    // The order is min-x, min-y, width, height, so "0 0 24 16" gives 24 by 16. A missing viewBox
    // is an empty string and fails on the first number.
    for (float& x : v) {
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    if (v[2] > 0.f && v[3] > 0.f) return PictureSize{v[2], v[3]};
    return std::nullopt;
}

std::optional<PictureSize> pngHeaderSize(std::string_view b) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20 end
    // at byte 24.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(b[static_cast<size_t>(i)]) != kSignature[i])
            return std::nullopt;
    if (b.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Big-endian: 00 00 01 00 gives 256. The unsigned cast stops bytes from 0x80 up
        // sign-extending over the higher ones.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return std::nullopt;
    return PictureSize{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<PictureSize> pictureFileSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The root tag of our SVGs comes first; 4 KiB also covers an XML prolog and a comment.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (file.extension() == ".png") return pngHeaderSize(head);
    if (auto size = svgDeclaredSize(head)) return size;
    // A shorter head was the whole file, so rereading could find nothing new; a full one may have
    // cut the tag off.
    if (head.size() < 4096) return std::nullopt;
    // A long prolog: read the whole document.
    in.clear();
    in.seekg(0);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return svgDeclaredSize(all);
}

}  // namespace engine::detail
