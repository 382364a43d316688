#pragma once
// Lets an effect hide itself when it is done, which hands it back to the controller's effect
// pools: a particle effect once its particles have stopped, any other effect through the two
// operations its animation or a control can call.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"

namespace engine {
class ParticleBurst;
}  // namespace engine

/// Scene data of Helicopter_EventScript: what a copy of it keeps (see engine::Component).
struct Helicopter_EventScriptData {
    /// The object is a particle effect (its own ParticleBurst ends it).
    bool IsParticleSystem = false;
};

/// On the explosion and coin-pickup effect templates.
class Helicopter_EventScript : public engine::ComponentWith<Helicopter_EventScriptData> {
public:
    Helicopter_EventScript() = default;

    /// "Disapper" and "FadeScreen" are callable by name.
    static void registerCalls(engine::CallTable& table);

    /// Hides the effect.
    void Disapper();
    /// Hides the effect.
    void FadeScreen();

    /// Takes the particle burst of a particle effect.
    void awake() override;
    /// Hides a particle effect whose particles have stopped.
    void update() override;

private:
    engine::Ref<engine::ParticleBurst> ps;
};
