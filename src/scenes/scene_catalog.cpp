#include "scenes/scene_catalog.h"

#include "engine/core/scene.h"
#include "engine/render/sorting_layers.h"

namespace scenes {

void registerAllScenes(engine::SceneRegistry& registry) {
    // Back to front; world sprites pick theirs by name.
    engine::SortingLayers::define({"Default", "Background", "Platform", "PickUp", "Player", "Effects", "Foreground"});

    registerMainScene(registry);
    registerRasterPreviewScene(registry);

    // Game scenes: declare each game's registration function above this namespace's closing
    // brace and call it here.
    //   registerFlapwingScene(registry);   // "Flapwing", the bird game
    //   registerSkyhopScene(registry);     // "Skyhop", the platform game
}

}  // namespace scenes
