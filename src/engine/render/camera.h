#pragma once
// The orthographic world camera.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Scene data of Camera: what a copy of it keeps (see engine::Component).
struct CameraData {
    /// Half the view height in world units.
    float orthographicSize = 5.f;
    /// The colour the frame is cleared to.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
};

/// Looks straight down the z axis from its object's position. Screen (0, 0) is the bottom-left
/// corner of the bottom-left pixel; the screen size is Engine::screenWidth()/screenHeight().
/// The camera's rotation and scale are not used.
class Camera : public ComponentWith<CameraData> {
public:
    Camera() = default;

    /// The first active, enabled camera (scene order) whose object is tagged "MainCamera", else
    /// the first active, enabled camera; null if there is none.
    static Camera* main();

    /// A screen point in pixels to the world; z is the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screenPixels) const;
    /// A world point to screen pixels; z is its distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The view width in world units: 2 x orthographicSize / screen height x screen width.
    float viewWidth() const;
    /// The world rectangle in view.
    Rect viewRect() const;
    /// World units per screen pixel.
    float unitsPerPixel() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool registered_ = false;
};

}  // namespace engine
