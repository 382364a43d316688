#pragma once
// A short notice (the rescue notice of the helicopter game) that hides itself a while after it
// has been shown.

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace scenes {

/// Scene data of RotorAceNotice: what a copy of it keeps (see engine::Component).
struct RotorAceNoticeData {
    float seconds = 1.2f;
};

/// Deactivates its object `seconds` after each activation.
class RotorAceNotice : public engine::ComponentWith<RotorAceNoticeData> {
public:
    void onEnable() override;

private:
    engine::Routine hideLater();
};

}  // namespace scenes
