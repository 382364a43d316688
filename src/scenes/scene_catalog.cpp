/*
 * Defines the sorting layers, then passes one registry through the scenes' registration functions.
 */
#include "scenes/scene_catalog.h"

#include "engine/core/scene.h"
#include "engine/render/sorting_layers.h"
#include "scenes/flapwing_scene.h"
#include "scenes/rotorace_scene.h"
#include "scenes/skyhop_scene.h"

namespace scenes {

void registerAllScenes(engine::SceneRegistry& registry) {
    // Back to front; world sprites pick theirs by name.
    engine::SortingLayers::define(
        {"Default", "Background", "Platform", "PickUp", "Player", "Effects", "Foreground"});

    // Scene builders refer to the layers above by string, as Skyhop does with "Platform" and
    // "Effects", so renaming one means changing it there too.
    registerMainScene(registry);
    registerRasterPreviewScene(registry);
    registerFlapwingScene(registry);
    registerSkyhopScene(registry);
    registerRotorAceScene(registry);
}

}  // namespace scenes
