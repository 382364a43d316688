/*
 * Enabling looks up the child by name; without a "Hit" nothing happens.
 */
#include "games/rotorace/scene/rotorace_rearm.h"

#include "engine/core/game_object.h"

namespace scenes {

void RotorAceRearm::onEnable() {
    if (engine::GameObject* hit = gameObject().findChild("Hit")) hit->setActive(true);
}

}  // namespace scenes
