/*
 * Works out how many screen pixels one canvas unit covers, and from that the canvas size in units.
 * Canvas asks the scaler on its own object and falls back to fixed values without one; enabling
 * and disabling add it to and remove it from the render system.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

float CanvasScaler::scaleFactor() const {
    const Engine& e = Engine::current();
    if (cachedFactor_ > 0.f && cachedWidth_ == e.screenWidth() &&
        cachedHeight_ == e.screenHeight() && cachedReference_.x == referenceResolution.x &&
        cachedReference_.y == referenceResolution.y && cachedMatch_ == matchWidthOrHeight)
        return cachedFactor_;
    float rw = referenceResolution.x > 0.f ? referenceResolution.x : 1.f;
    float rh = referenceResolution.y > 0.f ? referenceResolution.y : 1.f;
    float lw = std::log(static_cast<float>(e.screenWidth()) / rw);
    float lh = std::log(static_cast<float>(e.screenHeight()) / rh);
    float m = clampf(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms makes the mix geometric: at match 0.5, a screen twice the reference
    // width and equal in height gives the square root of 2, about 1.41.
    const float factor = std::exp(lw + (lh - lw) * m);
    cachedWidth_ = e.screenWidth();
    cachedHeight_ = e.screenHeight();
    cachedReference_ = referenceResolution;
    cachedMatch_ = matchWidthOrHeight;
    // A NaN factor (a NaN setting) is never reused, so it is worked out again each time.
    cachedFactor_ = factor;
    return factor;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = getComponent<CanvasScaler>();
    float f = s ? s->scaleFactor() : 1.f;
    // The floor keeps the divisions in size() away from zero; a NaN factor fails the comparison
    // and becomes 1e-6 as well.
    return f > 1e-6f ? f : 1e-6f;
}

Vec2 Canvas::size() const {
    const Engine& e = Engine::current();
    float f = scaleFactor();
    return {static_cast<float>(e.screenWidth()) / f, static_cast<float>(e.screenHeight()) / f};
}

float Canvas::referencePixelsPerUnit() const {
    const CanvasScaler* s = getComponent<CanvasScaler>();
    return s ? s->referencePixelsPerUnit : 100.f;
}

void Canvas::onEnable() {
    if (registered_) return;
    Engine::current().render().addCanvas(*this);
    registered_ = true;
}

void Canvas::onDisable() {
    if (!registered_) return;
    Engine::current().render().removeCanvas(*this);
    registered_ = false;
}

}  // namespace engine
