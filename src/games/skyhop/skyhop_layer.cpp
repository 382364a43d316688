/*
 * Looks up the sprite renderer once and writes the layer only if it differs; without a renderer,
 * nothing happens.
 */
#include "games/skyhop/skyhop_layer.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

void Skyhop_Layer::awake() {
    sr = getComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* renderer = sr.get();
    if (renderer && renderer->sortingLayerName() != SortingLayerName)
        renderer->setSortingLayerName(SortingLayerName);
}
