#pragma once
// The loader interface of the resource manager. The base class loads nothing: every request
// gives none. ResourceLoader maps each operation onto the engine.

#include <memory>
#include <string_view>
#include <vector>

#include "resources/asset_bundle.h"
#include "resources/asset_types.h"

namespace engine {
class SceneLoad;
}

/// A loader with do-nothing defaults. The typed operations are templates over the asset types
/// of asset_types.h; each one forwards to a virtual untyped operation that subclasses override.
class BaseLoader {
public:
    virtual ~BaseLoader() = default;

    /// Loads a scene synchronously (replacing, or added with `isAdditive`). Base: nothing.
    virtual void LoadScene(std::string_view sceneName, bool isAdditive);
    /// Loads a scene asynchronously; the load handle, or null. Base: null.
    virtual std::shared_ptr<engine::SceneLoad> LoadSceneAsync(std::string_view sceneName, bool isAdditive);

    /// The asset of type T at resource path `path`, or none.
    template <class T>
    AssetHandle<T> loadResource(std::string_view path) {
        return assetCast<T>(loadResourceOf(AssetTraits<T>::kType, path));
    }
    /// Every asset of type T at `path` (a folder, or a single resource), in name order.
    template <class T>
    std::vector<AssetHandle<T>> loadResources(std::string_view path) {
        std::vector<AssetHandle<T>> out;
        for (const AnyAsset& a : loadResourcesOf(AssetTraits<T>::kType, path))
            if (auto h = assetCast<T>(a)) out.push_back(std::move(h));
        return out;
    }
    /// The asset named `path` of type T in the loaded bundle `ab`, or none.
    template <class T>
    AssetHandle<T> loadABResource(const AssetBundlePtr& ab, std::string_view path) {
        if (!ab) return AssetHandle<T>{};
        return assetCast<T>(loadABResourceOf(*ab, AssetTraits<T>::kType, path));
    }
    /// Starts opening the bundle at the file-system path `path`. Base: null.
    virtual std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::string_view path);
    /// Opens the bundle at the file-system path `path` now; null if it cannot. Base: null.
    virtual AssetBundlePtr LoadFromFile(std::string_view path);

    // Untyped operations behind the templates. The result holds an AssetHandle<T> of the asked
    // type (possibly none), or is empty.
    /// One asset of kind `type` at `path`.
    virtual AnyAsset loadResourceOf(AssetType type, std::string_view path);
    /// Every asset of kind `type` at `path`.
    virtual std::vector<AnyAsset> loadResourcesOf(AssetType type, std::string_view path);
    /// The asset `name` of kind `type` in `ab`.
    virtual AnyAsset loadABResourceOf(AssetBundle& ab, AssetType type, std::string_view name);
};
