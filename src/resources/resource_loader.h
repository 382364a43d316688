#pragma once
// The loader that maps every operation onto the engine: scenes through the scene loads, sprites
// and textures through the sprite cache, clips through the audio system, text through the asset
// root, templates through the TemplateLibrary, bundles from folders on the file system.
// It caches nothing of its own; the manager caches.

#include "resources/base_loader.h"

/// The engine-backed loader.
class ResourceLoader : public BaseLoader {
public:
    /// Engine::loadScene: at the end of this frame. An unknown name is logged by the engine.
    void LoadScene(std::string_view sceneName, bool isAdditive) override;
    /// Engine::loadSceneAsync: active at the next frame unless held back; null (logged by the
    /// engine) for a scene the build lacks.
    std::shared_ptr<engine::SceneLoad> LoadSceneAsync(std::string_view sceneName, bool isAdditive) override;
    /// Opens the bundle now; done is reported from the next frame on.
    std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::string_view path) override;
    /// AssetBundle::open.
    AssetBundlePtr LoadFromFile(std::string_view path) override;

    AnyAsset loadResourceOf(AssetType type, std::string_view path) override;
    std::vector<AnyAsset> loadResourcesOf(AssetType type, std::string_view path) override;
    AnyAsset loadABResourceOf(AssetBundle& ab, AssetType type, std::string_view name) override;
};
