#pragma once
// Places the HUD's value rows. Stacked in a column at the top left they cover a corner of the
// world; a game whose player flies up and down at the left edge of the view (RotorAce) needs
// that corner in sight at every height. Such a game names its player's lane, and wherever the
// stacked rows would cover it on screen, the rows go in lines across the top instead, starting
// right of the lane and ending before the buttons. The view may change shape at any time (the
// host resizes it, a phone turns), so the rows are placed again whenever what they depend on
// changes.

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace scenes {

/// The part of the world the HUD rows must leave in sight: from the view's left edge to the
/// world x `right`, between the world heights `bottom` and `top` (world units).
struct HudLane {
    float right = 0.f;
    float bottom = 0.f;
    float top = 0.f;
};

/// Scene data of HudRowLayout: what a copy of it keeps (see engine::Component).
struct HudRowLayoutData {
    /// One row's size, the space between rows, and the distance from the canvas's top and left
    /// edges (and from the lane), canvas units.
    engine::Vec2 rowSize{214.f, 48.f};
    float rowGap = 6.f;
    float margin = 16.f;
    /// The lane to keep in sight (seen through the main camera); none: always stacked.
    std::optional<HudLane> lane;
    /// The buttons at the top right ("RightControl"); lines end `buttonGap` canvas units before
    /// their left side. None: lines may run to `margin` from the right edge.
    engine::Ref<engine::RectTransform> buttons;
    float buttonGap = 12.f;
};

/// On the HUD's "LeftControl" (top-left anchored): places it and its rows, child i in slot i.
/// Without a lane, or where the stacked rows leave it in sight, the rows stand in one column at
/// the top left (slot i at i row pitches down). Otherwise they fill lines of equal length across
/// the top, from `margin` right of the lane to `buttonGap` left of the buttons: as many rows per
/// line as fit, balanced over the fewest lines (four rows go 4, or 2 + 2, never 3 + 1). The rows
/// shown decide the lines (hidden rows are the last ones); the control's rectangle holds every
/// slot. Checked every frame (a few reads); the rows are placed again when the screen's size, the
/// main camera (its place or size) or the rows shown have changed.
class HudRowLayout final : public engine::ComponentWith<HudRowLayoutData> {
public:
    /// Places the rows as the scene is built, so that its first frame draws them in place.
    void awake() override;
    /// Places them again if the screen, the camera or the rows shown have changed.
    void update() override;

private:
    // What the placement depends on, cheap to read every frame: the screen (and so the canvas
    // and the buttons), the camera's view and the rows shown.
    struct Watch {
        int screenWidth = 0;
        int screenHeight = 0;
        int32_t camera = 0;  // instance id, 0 for none
        engine::Vec3 cameraAt;
        float cameraSize = 0.f;
        int rows = 0;
        bool operator==(const Watch&) const = default;
    };
    struct Inputs {
        engine::Vec2 canvas;
        float scale = 0.f;
        int rows = 0;
        bool laneSeen = false;
        engine::Rect laneRect;  // canvas units; left edge far off screen
        float buttonsLeft = 0.f;
    };

    const engine::Camera* camera();
    Watch watch();
    Inputs measure();
    void place(const Inputs& in);

    // The main camera, held: finding it walks the scene, too dear for every frame.
    engine::Ref<engine::Camera> camera_;
    std::optional<Watch> placedFor_;
};

}  // namespace scenes
