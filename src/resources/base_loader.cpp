#include "resources/base_loader.h"

// The base loader is a null object: callers may hold a BaseLoader and still get a safe answer.

void BaseLoader::LoadScene(std::string_view, bool) {}

std::shared_ptr<engine::SceneLoad> BaseLoader::LoadSceneAsync(std::string_view, bool) { return nullptr; }

std::shared_ptr<AssetBundleCreateRequest> BaseLoader::LoadFromMemoryAsync(std::string_view) { return nullptr; }

AssetBundlePtr BaseLoader::LoadFromFile(std::string_view) { return nullptr; }

AnyAsset BaseLoader::loadResourceOf(AssetType, std::string_view) { return {}; }

std::vector<AnyAsset> BaseLoader::loadResourcesOf(AssetType, std::string_view) { return {}; }

AnyAsset BaseLoader::loadABResourceOf(AssetBundle&, AssetType, std::string_view) { return {}; }
