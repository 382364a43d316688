#pragma once
// Keeps the helicopter game's view fitted to the screen while a game runs. The scene is laid
// out for the screen it was built on: the view's left edge at x = 0, its height from the
// screen's shape (taller on narrow screens), the ground strip along its bottom and everything
// that enters waiting just beyond its right edge. When the host gives the view another shape (a
// phone turned), this fits the camera by the same rule and moves what was placed from the view:
// the backdrop, the ground, the road line of cars and towers, the stands beyond the right edge
// and the lines the actors measured from the view. Each frame costs a look at the screen size.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "games/rotorace/scene/rotorace_scene.h"

namespace engine {
class Camera;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Helicopter_HGameController;

namespace scenes {

class HudRowLayout;

/// One strip of the backdrop: tiles side by side under one parent that scroll left
/// (RotorAceScroll), at a height measured from the view's bottom edge, or from its top edge.
struct RotorAceStrip {
    std::vector<engine::Ref<engine::GameObject>> tiles;
    /// Width of one tile, world units.
    float tile = 1.f;
    /// y of the tiles above the bottom edge, or below the top edge with `fromTop`.
    float offset = 0.f;
    bool fromTop = false;
};

/// Scene data of RotorAceViewFit: what a copy of it keeps (see engine::Component).
struct RotorAceViewFitData {
    /// The backdrop's strips.
    std::vector<RotorAceStrip> strips;
    /// The ground's body (a box collider as high as the ground strip, 3 views wide).
    engine::Ref<engine::Transform> ground;
    /// The HUD's rows, whose lane reaches down to the view's bottom edge.
    engine::Ref<HudRowLayout> rows;
    /// The helicopter, and its height above the ground's top when its skid stands on it: a
    /// ground that comes up lifts a helicopter standing lower onto it.
    engine::Ref<engine::Rigidbody2D> helicopter;
    float standHeight = 0.f;
    /// The car template (waits beyond the right edge on the road line), the parent of the boss
    /// rigs (their stands are beyond the right edge) and the controller (the big boss's lines).
    engine::Ref<engine::GameObject> carTemplate;
    engine::Ref<engine::Transform> bosses;
    engine::Ref<Helicopter_HGameController> controller;
};

/// On the main camera of "RotorAce", beside its Camera.
class RotorAceViewFit final : public engine::ComponentWith<RotorAceViewFitData> {
public:
    /// The scene was laid out for a screen of `width` x `height` pixels.
    void builtFor(int width, int height);
    /// What the view is fitted to now.
    const rotorace::View& view() const { return view_; }

    /// Fits again when the screen's size has changed.
    void update() override;

private:
    void fit(const rotorace::View& to);
    void fitCamera(const rotorace::View& to);
    void fitBackdrop(const rotorace::View& to);
    void fitGround(const rotorace::View& to);
    void moveActors(float dx, float dy);

    int screenWidth_ = 0;
    int screenHeight_ = 0;
    rotorace::View view_;
};

}  // namespace scenes
