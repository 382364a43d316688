#include "resources/asset_bundle.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/json_limits.h"
#include "engine/platform/log.h"

namespace fs = std::filesystem;

// A manifest lists names; anything near this size is not one.
constexpr size_t kMaxManifest = size_t{16} << 20;

std::shared_ptr<AssetBundle> AssetBundle::open(const fs::path& path) {
    const std::string shown = engine::escapeForLog(path.string());
    std::error_code ec;
    fs::path folder = path;
    fs::path manifest = path / kManifest;
    if (!fs::is_directory(path, ec)) {
        // The manifest itself may be given instead of its folder.
        folder = path.parent_path();
        manifest = path;
    }
    if (!fs::is_regular_file(manifest, ec)) {
        engine::log("asset bundle not found: " + shown);
        return nullptr;
    }
    std::ifstream in(manifest, std::ios::binary);
    if (!in.is_open()) {
        engine::log("asset bundle unreadable: " + shown);
        return nullptr;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json doc = engine::parseJsonWithin(text, kMaxManifest);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("assets") || !doc["assets"].is_object()) {
        engine::log("asset bundle manifest invalid: " + shown);
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(folder.empty() ? fs::path(".") : folder));
    for (const auto& [name, value] : doc["assets"].items()) {
        // The entry goes through the same check as every resource path, so "../x" or "/etc/x"
        // in a manifest reaches nothing outside the bundle's folder.
        if (!value.is_string() || !engine::isValidResourcePath(value.get_ref<const std::string&>())) {
            engine::log("asset bundle entry rejected: " + engine::escapeForLog(name) + " in " + shown);
            continue;
        }
        bundle->assets_.emplace(name, value.get<std::string>());
    }
    return bundle;
}

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> out;
    if (!loaded_) return out;
    out.reserve(assets_.size());
    for (const auto& [name, path] : assets_) out.push_back(name);
    return out;
}

std::optional<std::string> AssetBundle::resourcePathOf(std::string_view name) const {
    if (!loaded_) return std::nullopt;
    auto it = assets_.find(name);
    if (it == assets_.end()) return std::nullopt;
    return it->second;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    loaded_ = false;
    assets_.clear();
    if (unloadAllLoadedObjects) taken_.clear();
}

bool AssetBundleCreateRequest::done() const {
    const engine::Engine* e = engine::Engine::currentOrNull();
    // Without an engine no frame will come; report what there is rather than hang a poller.
    return !e || e->frameCount() >= readyFrame_;
}
