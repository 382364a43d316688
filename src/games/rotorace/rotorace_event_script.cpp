/*
 * Deactivates a finished effect, either by polling its particle burst each frame or through two
 * operations callable by name.
 */
#include "games/rotorace/rotorace_event_script.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_burst.h"

void Helicopter_EventScript::registerCalls(engine::CallTable& table) {
    table.method("Disapper", &Helicopter_EventScript::Disapper);
    table.method("FadeScreen", &Helicopter_EventScript::FadeScreen);
}

void Helicopter_EventScript::awake() {
    if (IsParticleSystem) ps = getComponent<engine::ParticleBurst>();
}

// An effect not marked as a particle system is left to the named calls; one whose burst is missing
// stays active here.
void Helicopter_EventScript::update() {
    if (!IsParticleSystem) return;
    const engine::ParticleBurst* burst = ps.get();
    if (burst && burst->isStopped()) gameObject().setActive(false);
}

void Helicopter_EventScript::Disapper() {
    gameObject().setActive(false);
}

void Helicopter_EventScript::FadeScreen() {
    gameObject().setActive(false);
}
