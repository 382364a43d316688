#pragma once
// Asset bundles: a folder of assets with a manifest "bundle.json" that names them,
//   {"assets": {"<name>": "<resource path inside the folder>", ...}}
// The folder is given as a file-system path (opening it is the point); the resource paths in
// the manifest are checked like any resource path, so a manifest cannot reach outside its folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/assets.h"
#include "resources/asset_types.h"

/// One opened bundle. Shared by the manager's cache and whoever loaded it.
class AssetBundle {
public:
    /// The manifest's file name inside a bundle folder.
    static constexpr std::string_view kManifest = "bundle.json";

    /// Opens the bundle at `path`: a bundle folder, or its manifest file. Null (with one log
    /// line) if there is no readable manifest or it is not of the shape above. Manifest entries
    /// whose resource path is invalid are dropped with a log line.
    static std::shared_ptr<AssetBundle> open(const std::filesystem::path& path);

    /// The bundle folder.
    const std::filesystem::path& folder() const { return root_.root(); }
    /// Resolves resource paths inside the folder.
    const engine::AssetRoot& root() const { return root_; }
    /// Asset names in name order.
    std::vector<std::string> assetNames() const;
    /// The resource path (inside the folder) of the asset `name`, if the manifest has it.
    std::optional<std::string> resourcePathOf(std::string_view name) const;
    /// False once unloaded: an unloaded bundle gives no more assets.
    bool loaded() const { return loaded_; }

    /// Remembers an asset taken from this bundle (for Unload(true)).
    void remember(AnyAsset asset) { taken_.push_back(std::move(asset)); }
    /// Assets taken from it and still remembered.
    size_t takenCount() const { return taken_.size(); }

    /// Releases the bundle. With `unloadAllLoadedObjects` the bundle also lets go of the assets
    /// already taken from it (they are shared: one still held elsewhere lives on with its holder).
    void Unload(bool unloadAllLoadedObjects);

private:
    explicit AssetBundle(std::filesystem::path folder) : root_(std::move(folder)) {}

    engine::AssetRoot root_;
    std::map<std::string, std::string, std::less<>> assets_;
    std::vector<AnyAsset> taken_;
    bool loaded_ = true;
};

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

/// An asynchronous bundle load: done from the frame after the request on; poll it.
class AssetBundleCreateRequest {
public:
    /// `bundle` is the result (possibly null); it is reported from frame `readyFrame` on.
    AssetBundleCreateRequest(AssetBundlePtr bundle, uint64_t readyFrame)
        : bundle_(std::move(bundle)), readyFrame_(readyFrame) {}
    /// True from the next frame after the request.
    bool done() const;
    /// 0 until done, then 1.
    float progress() const { return done() ? 1.f : 0.f; }
    /// The bundle once done (null before, or if it could not be opened).
    AssetBundlePtr bundle() const { return done() ? bundle_ : nullptr; }

private:
    AssetBundlePtr bundle_;
    uint64_t readyFrame_;
};
