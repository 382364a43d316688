#include "engine/platform/assets.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// ASCII controls and DEL, and the C1 controls U+0080-U+009F (UTF-8 C2 80 to C2 9F): bytes that
// break log lines and terminals, and that no picture's name needs.
bool hasControl(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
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
    // Refused is only what could leave the root or mean something else to the file system; any
    // other name (spaces, dots inside a name, Chinese) is a file name like any other. A leading
    // or doubled '/' shows up as an empty name, which covers absolute paths too.
    if (path.empty() || path.find('\\') != std::string_view::npos || hasControl(path)) return false;
    size_t begin = 0;
    while (true) {
        const size_t slash = path.find('/', begin);
        const std::string_view name = path.substr(
            begin, slash == std::string_view::npos ? std::string_view::npos : slash - begin);
        if (name.empty() || name == "." || name == "..") return false;
        if (slash == std::string_view::npos) return true;
        begin = slash + 1;
    }
}

std::filesystem::path defaultAssetRoot() {
    namespace fs = std::filesystem;
    static const fs::path root = [] {
        // The library first: a host's program lives anywhere, its libpeepster.so in the prefix.
        std::vector<fs::path> binaries;
        std::error_code ec;
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&defaultAssetRoot), &info) && info.dli_fname &&
            *info.dli_fname) {
            fs::path self = fs::canonical(info.dli_fname, ec);
            if (!ec) binaries.push_back(std::move(self));
        }
        fs::path program = fs::canonical("/proc/self/exe", ec);
        if (!ec) binaries.push_back(std::move(program));
        for (const fs::path& binary : binaries) {
            for (const char* way : {PEEPSTER_LIB_TO_ASSETS, PEEPSTER_BIN_TO_ASSETS}) {
                const fs::path candidate = (binary.parent_path() / way).lexically_normal();
                if (fs::is_directory(candidate, ec)) return candidate;
            }
        }
        // The build tree's asset folder serves only the build tree's own programs and tests:
        // an installed copy never looks there, whatever a folder at that path holds.
        const fs::path tree = fs::weakly_canonical(PEEPSTER_BUILD_TREE, ec);
        for (const fs::path& binary : binaries) {
            const auto mismatch =
                std::mismatch(tree.begin(), tree.end(), binary.begin(), binary.end());
            if (!tree.empty() && mismatch.first == tree.end())
                return fs::path(PEEPSTER_DEFAULT_ASSET_DIR);
        }
        // Where an installed copy's assets belong: the module refuses to start, naming it.
        return binaries.empty()
                   ? fs::path(PEEPSTER_LIB_TO_ASSETS)
                   : (binaries.front().parent_path() / PEEPSTER_LIB_TO_ASSETS).lexically_normal();
    }();
    return root;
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
