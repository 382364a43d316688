/*
 * Puts caches and object tracking in front of the loader. Typed getters go through the
 * loadResource and loadResources templates, which consult the dictionaries before asking the
 * loader. Every object made by instantiateObj lands in _instantiateList, and clearInstantiateList
 * later destroys those that _dontDestroyList does not protect. An object must therefore be passed
 * to setDontDestroyObj before the clear that it has to survive.
 */
#include "resources/resource_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

std::shared_ptr<engine::AudioClip> ResourceManager::loadAudioClip(std::string_view path) {
    return loadResource<engine::AudioClip>(path);
}

std::shared_ptr<engine::Sprite> ResourceManager::loadSprite(std::string_view path) {
    return loadResource<engine::Sprite>(path);
}

std::vector<std::shared_ptr<engine::Sprite>> ResourceManager::loadSprites(std::string_view path) {
    return loadResources<engine::Sprite>(path);
}

engine::Ref<engine::GameObject> ResourceManager::getTemplateByName(std::string_view pathName) {
    return loadResource<GameObjectTemplate>(pathName);
}

// Returns a copy of the text, so the result stays valid after the cache is cleared. An empty text
// asset and a missing one both read as "".
std::string ResourceManager::loadConfigStringResource(std::string_view path) {
    std::shared_ptr<TextAsset> asset = loadResource<TextAsset>(path);
    return asset ? asset->text : std::string();
}

void ResourceManager::clearResourecrsUnl() {
    _resourcesDict.clear();
    _resourceDict.clear();
}

void ResourceManager::UnloadAssetBundle(bool isUnload) {
    if (_ABDic.empty()) return;
    // Null entries stand for bundles that did not open. Clearing the map drops them too, so the
    // next loadAB for such a path tries to open it again.
    for (auto& [path, bundle] : _ABDic)
        if (bundle) bundle->Unload(isUnload);
    _ABDic.clear();
}

engine::Ref<engine::GameObject> ResourceManager::instantiateObj(std::string_view pathName) {
    // An unknown name gives an empty Ref, which still adds an empty entry to _instantiateList.
    return instantiateObj(getTemplateByName(pathName));
}

engine::Ref<engine::GameObject> ResourceManager::instantiateObj(const engine::Ref<engine::GameObject>& sourceObj) {
    return instantiateObj(sourceObj, engine::Vec3{}, engine::Vec3{});
}

engine::Ref<engine::GameObject> ResourceManager::instantiateObj(const engine::Ref<engine::GameObject>& sourceObj,
                                                                engine::Vec3 pos, engine::Vec3 rotate) {
    engine::Ref<engine::GameObject> copy;
    if (engine::GameObject* source = sourceObj.get())
        copy = engine::Engine::current().instantiate(*source, nullptr, pos, rotate);
    // Tracked even when there was nothing to copy; clearInstantiateList drops such entries.
    _instantiateList.push_back(copy);
    return copy;
}

void ResourceManager::setDontDestroyObj(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject* object = obj.get();
    if (!object) return;
    // Compares the objects themselves, so two Refs to one object count as a repeat. An object
    // already listed is still marked persistent again below.
    const bool listed = std::any_of(_dontDestroyList.begin(), _dontDestroyList.end(),
                                    [&](const auto& r) { return r.get() == object; });
    if (!listed) _dontDestroyList.push_back(obj);
    engine::Engine::current().dontDestroyOnLoad(*object);
}

bool ResourceManager::isObjectIsDontDestroy(int32_t id) const {
    return std::any_of(_dontDestroyList.begin(), _dontDestroyList.end(), [id](const auto& r) {
        // Entries whose object is gone read null and are skipped.
        const engine::GameObject* o = r.get();
        return o && o->instanceId() == id;
    });
}

void ResourceManager::clearInstantiateList() {
    std::vector<engine::Ref<engine::GameObject>> keep;
    for (const auto& entry : _instantiateList) {
        engine::GameObject* object = entry.get();
        // Objects already waiting for destruction are dropped from the list without a second
        // destroy call.
        if (!object || object->destroyRequested()) continue;
        if (isObjectIsDontDestroy(object->instanceId()))
            keep.push_back(entry);
        else
            engine::Engine::current().destroy(*object);
    }
    _instantiateList = std::move(keep);
}

void ResourceManager::clear() { clearInstantiateList(); }

void ResourceManager::LoadScene(std::string_view sceneName, bool isAdditive) {
    _resourceLoader.LoadScene(sceneName, isAdditive);
}

std::shared_ptr<engine::SceneLoad> ResourceManager::LoadSceneAsync(std::string_view sceneName, bool isAdditive) {
    return _resourceLoader.LoadSceneAsync(sceneName, isAdditive);
}

// The name is taken by value because the coroutine outlives the call: a string_view could dangle
// by the time the wait ends.
engine::Routine ResourceManager::WaitLoadScene(std::string sceneName, float time, bool isAdditive) {
    co_await engine::waitSeconds(time);
    // Through the singleton, not `this`: a test reset may replace the manager while we wait.
    std::shared_ptr<engine::SceneLoad> load =
        Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(sceneName, isAdditive);
    if (!load) co_return;
    load->setAllowActivation(false);
    // The hold is lifted before the first yield: the scene activates as soon as it is ready.
    while (!load->done()) {
        // Without this call the hold set above would stay on and the loop would keep waiting for a
        // scene that may not activate.
        load->setAllowActivation(true);
        co_await engine::nextFrame();
    }
}
