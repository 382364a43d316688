#pragma once
// A rocket hurts the helicopter through a child collider tagged "EBullet", which the helicopter
// deactivates when it is hit; the rocket itself flies on. Without this the pooled rocket would
// come back harmless: each time the rocket is released again, its hit box is switched back on.

#include "engine/core/component.h"

namespace scenes {

/// On the rocket template: activates the child "Hit" each time the rocket is enabled.
class RotorAceRearm : public engine::Component {
public:
    void onEnable() override;
};

}  // namespace scenes
