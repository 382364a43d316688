/*
 * Maps between screen pixels and world units, and keeps the camera listed with the render system
 * while it is enabled. One scale taken from the screen height serves both axes, so a wider screen
 * shows more world.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    return e ? e->render().mainCamera() : nullptr;
}

float Camera::unitsPerPixel() const {
    return 2.f * orthographicSize / static_cast<float>(Engine::current().screenHeight());
}

float Camera::viewWidth() const {
    const Engine& e = Engine::current();
    return 2.f * orthographicSize / static_cast<float>(e.screenHeight()) *
           static_cast<float>(e.screenWidth());
}

Rect Camera::viewRect() const {
    Vec3 c = transform().position();
    float w = viewWidth(), h = 2.f * orthographicSize;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    const Engine& e = Engine::current();
    // With orthographicSize 5 on an 800 x 1000 screen this is 0.01, so pixel x = 600 lies 2 units
    // right of the camera.
    float k = unitsPerPixel();
    Vec3 c = transform().position();
    return {c.x + (s.x - static_cast<float>(e.screenWidth()) * 0.5f) * k,
            c.y + (s.y - static_cast<float>(e.screenHeight()) * 0.5f) * k, c.z + s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    const Engine& e = Engine::current();
    float k = 1.f / unitsPerPixel();
    Vec3 c = transform().position();
    return {(w.x - c.x) * k + static_cast<float>(e.screenWidth()) * 0.5f,
            (w.y - c.y) * k + static_cast<float>(e.screenHeight()) * 0.5f, w.z - c.z};
}

void Camera::onEnable() {
    // The flag keeps repeated calls from adding the camera twice. Copying a camera leaves it
    // false, so the copy registers itself.
    if (registered_) return;
    Engine::current().render().addCamera(*this);
    registered_ = true;
}

void Camera::onDisable() {
    if (!registered_) return;
    Engine::current().render().removeCamera(*this);
    registered_ = false;
}

}  // namespace engine
