/*
 * Fixes the sorting layer order, then has each scene add itself to the registry the caller passes
 * in.
 */
#include "host/scene_catalog.h"

#include "engine/core/scene.h"
#include "engine/render/sorting_layers.h"
#include "games/flapwing/scene/flapwing_scene.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "games/skyhop/scene/skyhop_scene.h"

namespace scenes {

void registerAllScenes(engine::SceneRegistry& registry) {
    // Back to front; world sprites pick theirs by name.
    engine::SortingLayers::define(
        {"Default", "Background", "Platform", "PickUp", "Player", "Effects", "Foreground"});

    // These two are declared in this catalogue's own header; the game scenes bring theirs with
    // their includes.
    registerMainScene(registry);
    registerRasterPreviewScene(registry);
    registerFlapwingScene(registry);
    registerSkyhopScene(registry);
    registerRotorAceScene(registry);
}

}  // namespace scenes
