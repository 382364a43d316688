#pragma once
// The process-wide entry to loading: one loader, caches of resources and bundles by path, the
// objects made from templates, the objects kept across scene changes, and scene loads.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/time/routine.h"
#include "resources/asset_types.h"
#include "resources/resource_loader.h"

namespace engine {
class GameObject;
class SceneLoad;
}  // namespace engine

/// Reached as Singleton<ResourceManager>::GetInstance(); lives to the end of the process.
/// Main thread only. Scene changes clear nothing; only the clear operations do.
class ResourceManager : public Singleton<ResourceManager> {
public:
    /// Opened bundles by file-system path (an entry may hold null: a bundle that did not open).
    std::map<std::string, AssetBundlePtr, std::less<>> _ABDic;
    /// The loader. Other code loads scenes through it: `_resourceLoader.LoadSceneAsync(name, false)`.
    ResourceLoader _resourceLoader;
    /// Single resources by path; each holds the AssetHandle<T> of the type first asked (maybe none).
    std::map<std::string, AnyAsset, std::less<>> _resourceDict;
    /// Resource arrays by path; each holds a std::vector<AssetHandle<T>>.
    std::map<std::string, AnyAsset, std::less<>> _resourcesDict;
    /// Objects made by instantiateObj, in creation order (entries may read none).
    std::vector<engine::Ref<engine::GameObject>> _instantiateList;
    /// Objects made persistent through setDontDestroyObj, without repeats.
    std::vector<engine::Ref<engine::GameObject>> _dontDestroyList;

    ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- resources ----------------------------------------------------------------------------
    /// The asset of type T at `path`, cached by path alone: a cached entry of another type gives
    /// none, and a path that found nothing stays none, without asking the loader again (until
    /// clearResourecrsUnl).
    template <class T>
    AssetHandle<T> loadResource(std::string_view path);
    /// Every asset of type T at `path`, cached the same way in _resourcesDict; a cached array of
    /// another type gives an empty array.
    template <class T>
    std::vector<AssetHandle<T>> loadResources(std::string_view path);
    /// loadResource<engine::AudioClip>.
    std::shared_ptr<engine::AudioClip> loadAudioClip(std::string_view path);
    /// loadResource<engine::Sprite>.
    std::shared_ptr<engine::Sprite> loadSprite(std::string_view path);
    /// loadResources<engine::Sprite>.
    std::vector<std::shared_ptr<engine::Sprite>> loadSprites(std::string_view path);
    /// loadResource<GameObjectTemplate>: the template registered under `pathName`.
    engine::Ref<engine::GameObject> getTemplateByName(std::string_view pathName);
    /// The text of the text asset at `path`; "" if there is none.
    std::string loadConfigStringResource(std::string_view path);
    /// Forgets every cached resource (arrays first); the next request asks the loader again.
    void clearResourecrsUnl();

    // --- asset bundles ------------------------------------------------------------------------
    /// The asset `abName` of type T from the bundle at `path` (opened and cached on first use).
    /// A bundle that cannot be opened is cached as null and gives none.
    template <class T>
    AssetHandle<T> loadAB(std::string_view path, std::string_view abName);
    /// Every asset of type T in the bundle at `path`; `abName` does not narrow the result.
    template <class T>
    std::vector<AssetHandle<T>> loadABs(std::string_view path, std::string_view abName);
    /// Unloads every cached bundle (passing `isUnload` on) and empties _ABDic; nothing if empty.
    void UnloadAssetBundle(bool isUnload);

    // --- scene objects ------------------------------------------------------------------------
    /// A copy of the template registered under `pathName` (none if there is none).
    engine::Ref<engine::GameObject> instantiateObj(std::string_view pathName);
    /// A copy of `sourceObj` at the origin, no rotation.
    engine::Ref<engine::GameObject> instantiateObj(const engine::Ref<engine::GameObject>& sourceObj);
    /// A copy of `sourceObj` (template or live object) as a root of the active scene at world
    /// position `pos` turned by `rotate` (Euler degrees). The result (none if `sourceObj` is
    /// none) is appended to _instantiateList in either case.
    engine::Ref<engine::GameObject> instantiateObj(const engine::Ref<engine::GameObject>& sourceObj,
                                                   engine::Vec3 pos, engine::Vec3 rotate);
    /// Lists `obj` (once) and marks it persistent. None is ignored.
    void setDontDestroyObj(const engine::Ref<engine::GameObject>& obj);
    /// True if a live object of _dontDestroyList has instance id `id`.
    bool isObjectIsDontDestroy(int32_t id) const;
    /// Destroys every tracked object that is not listed persistent, drops entries that are none
    /// or destroyed, keeps the survivors in order.
    void clearInstantiateList();
    /// clearInstantiateList(); caches and bundles stay.
    void clear();

    // --- scenes -------------------------------------------------------------------------------
    /// The loader's LoadScene.
    void LoadScene(std::string_view sceneName, bool isAdditive);
    /// The loader's LoadSceneAsync.
    std::shared_ptr<engine::SceneLoad> LoadSceneAsync(std::string_view sceneName, bool isAdditive);
    /// A routine to start on a live component: waits `time` seconds, starts the load with its
    /// activation held back, then lifts the hold and waits frame by frame until the load is done.
    /// A load that could not start (unknown scene) ends the routine.
    engine::Routine WaitLoadScene(std::string sceneName, float time, bool isAdditive);
};

// ---------------------------------------------------------------------------------------------

template <class T>
AssetHandle<T> ResourceManager::loadResource(std::string_view path) {
    if (auto it = _resourceDict.find(path); it != _resourceDict.end()) return assetCast<T>(it->second);
    AssetHandle<T> loaded = _resourceLoader.loadResource<T>(path);
    _resourceDict.emplace(std::string(path), AnyAsset(loaded));
    return loaded;
}

template <class T>
std::vector<AssetHandle<T>> ResourceManager::loadResources(std::string_view path) {
    using List = std::vector<AssetHandle<T>>;
    if (auto it = _resourcesDict.find(path); it != _resourcesDict.end()) {
        if (const auto* list = std::any_cast<List>(&it->second)) return *list;
        return {};
    }
    List loaded = _resourceLoader.loadResources<T>(path);
    _resourcesDict.emplace(std::string(path), AnyAsset(loaded));
    return loaded;
}

template <class T>
AssetHandle<T> ResourceManager::loadAB(std::string_view path, std::string_view abName) {
    auto it = _ABDic.find(path);
    if (it == _ABDic.end()) it = _ABDic.emplace(std::string(path), _resourceLoader.LoadFromFile(path)).first;
    return _resourceLoader.loadABResource<T>(it->second, abName);
}

template <class T>
std::vector<AssetHandle<T>> ResourceManager::loadABs(std::string_view path, std::string_view /*abName*/) {
    auto it = _ABDic.find(path);
    if (it == _ABDic.end()) it = _ABDic.emplace(std::string(path), _resourceLoader.LoadFromFile(path)).first;
    std::vector<AssetHandle<T>> out;
    if (!it->second) return out;
    for (const std::string& name : it->second->assetNames())
        if (auto h = _resourceLoader.loadABResource<T>(it->second, name)) out.push_back(std::move(h));
    return out;
}
