/*
 * On awake it edits the diamond template itself, not a copy; a missing template or renderer just
 * skips that step.
 */
#include "games/skyhop/skyhop_manager_vars.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

void Skyhop_ManagerVars::awake() {
    SceneSingleton<Skyhop_ManagerVars>::awake();
    transform().setPosition({0.f, -1000.f, 0.f});
    if (engine::GameObject* diamond = DiamondPre.get())
        if (auto* sr = diamond->getComponent<engine::SpriteRenderer>())
            sr->setSortingLayerName("PickUp");
}
