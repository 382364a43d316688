#pragma once
// Every scene of the build, registered by name, and the module's sorting layers.

namespace engine {
class SceneRegistry;
}

namespace scenes {

/// Defines the sorting layers and registers every scene of the build: "Main", "RasterPreview"
/// and the game scenes. Call once per engine, before the first scene load.
void registerAllScenes(engine::SceneRegistry& registry);

/// The scene files' own registration functions.
void registerMainScene(engine::SceneRegistry& registry);
void registerRasterPreviewScene(engine::SceneRegistry& registry);

}  // namespace scenes
