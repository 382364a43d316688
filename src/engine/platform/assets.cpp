#include "engine/platform/assets.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/platform/log.h"

namespace engine {
namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

std::array<std::string_view, 2> extensionsOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite:
            return {".svg", ".png"};
        case AssetKind::Audio:
            return {".wav", ".ogg"};
        case AssetKind::Text:
            return {".txt", ".json"};
    }
    return {};
}

}  // namespace

bool isValidResourcePath(std::string_view path) {
    // A whitelist, not a blacklist: every byte is a name character or a separator between two
    // non-empty names. That alone rules out "..", absolute paths, extensions and odd bytes.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    char previous = '/';
    for (char c : path) {
        if (c == '/') {
            if (previous == '/') return false;
        } else if (!isNameChar(c)) {
            return false;
        }
        previous = c;
    }
    return true;
}

std::string escapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

AssetRoot::AssetRoot(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> AssetRoot::find(std::string_view resourcePath,
                                                     AssetKind kind) const {
    if (!isValidResourcePath(resourcePath)) {
        log("resource path rejected: " + escapeForLog(resourcePath));
        return std::nullopt;
    }
    for (std::string_view ext : extensionsOf(kind)) {
        std::filesystem::path file = root_ / resourcePath;
        file += ext;
        std::error_code ec;  // an unreadable folder simply finds nothing
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> AssetRoot::loadText(std::string_view resourcePath) const {
    std::optional<std::filesystem::path> file = find(resourcePath, AssetKind::Text);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) {
        log("asset read failed: " + escapeForLog(file->string()));
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace engine
