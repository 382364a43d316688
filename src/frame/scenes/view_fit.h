#pragma once
// Fits a game's view to the screen's shape. A fixed orthographic size shows a fixed height of
// the world, so a portrait phone sees a narrow strip of it: the bird game, whose camera leads
// the bird by a fixed distance, would lose the bird off the left edge. This sizes the view so
// that it is at least so high and at least so wide, whatever the aspect ratio.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}  // namespace engine

namespace scenes {

/// Scene data of ViewFit: what a copy of it keeps (see engine::Component).
struct ViewFitData {
    /// Half the view height on wide screens, world units.
    float minHalfHeight = 5.f;
    /// Half the view width that narrow screens still see, world units.
    float minHalfWidth = 0.f;
    /// Upper bound of the half height, world units (what the game measures against the view,
    /// such as hiding what fell far below it, must stay out of sight).
    float maxHalfHeight = 1e6f;
};

/// On the camera object, beside its Camera: sets the camera's orthographic size to
/// max(minHalfHeight, minHalfWidth x screen height / screen width), at most maxHalfHeight, on
/// creation and in every frame in which the screen, the bounds or the camera's size changed
/// (the screen may turn).
class ViewFit : public engine::ComponentWith<ViewFitData> {
public:
    /// The orthographic size for a screen of `width` x `height` pixels.
    float sizeFor(int width, int height) const;

    void awake() override;
    void update() override;

private:
    void fit();

    // What the last fit worked from and set: a frame with the same screen, the same bounds and
    // the camera still at that size has nothing to do.
    engine::Ref<engine::Camera> camera_;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    float fittedSize_ = 0.f;
    float fittedBounds_[3] = {};
};

}  // namespace scenes
