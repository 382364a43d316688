#pragma once
// An effect made by the controller's pool is copied at the world origin and only then moved to
// where it is shown, in the same call; a burst that played when enabled would throw its
// particles out at the origin. This plays the burst on the first frame after each enabling,
// from wherever the effect has been put by then.

#include "engine/core/component.h"

namespace scenes {

/// On effect templates, before their Helicopter_EventScript (which hides a burst that has
/// stopped): plays the object's ParticleBurst once per enabling, on its next frame.
class RotorAceBurstStart : public engine::Component {
public:
    void onEnable() override;
    void update() override;

private:
    bool pending_ = false;
};

}  // namespace scenes
