#pragma once
// Lets a floating tip's rise show on screen. TipPerfabManager raises a tip by tweening its
// Transform's local y (in screen pixels), but a rect transform places UI objects by its anchors
// and ignores the local position; this component carries the local position over to the rect's
// anchored position (pixels to canvas units) every frame.

#include "engine/core/component.h"

namespace scenes {

/// On a tip template, beside its RectTransform.
class TipLift : public engine::Component {
public:
    void update() override;
};

}  // namespace scenes
