#pragma once
// A short notice (the rescue notice of the helicopter game) that hides itself a while after it
// has been shown.

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace scenes {

/// Deactivates its object `seconds` after each activation.
class RotorAceNotice : public engine::Component {
public:
    float seconds = 1.2f;

    void onEnable() override;

private:
    engine::Routine hideLater();
};

}  // namespace scenes
