/*
 * Enabling sets a flag that the next update clears before playing the burst; without a
 * ParticleBurst nothing plays.
 */
#include "games/rotorace/scene/rotorace_burst_start.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_burst.h"

namespace scenes {

void RotorAceBurstStart::onEnable() {
    pending_ = true;
}

void RotorAceBurstStart::update() {
    if (!pending_) return;
    pending_ = false;
    if (auto* burst = getComponent<engine::ParticleBurst>()) burst->play();
}

}  // namespace scenes
