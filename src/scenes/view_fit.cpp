/*
 * Refits the camera on the same object every frame, so a resized screen is followed.
 */
#include "scenes/view_fit.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace scenes {

float ViewFit::sizeFor(int width, int height) const {
    if (width <= 0 || height <= 0) return minHalfHeight;
    // Half height needed to show minHalfWidth: 4 on a 400 x 800 screen needs 4 * 800 / 400 = 8.
    // The maxHalfHeight cap wins over both minimums.
    const float forWidth = minHalfWidth * static_cast<float>(height) / static_cast<float>(width);
    return std::min(std::max(minHalfHeight, forWidth), maxHalfHeight);
}

void ViewFit::awake() {
    fit();
}

void ViewFit::update() {
    fit();
}

void ViewFit::fit() {
    auto* camera = getComponent<engine::Camera>();
    if (!camera) return;
    const engine::Engine& e = engine::Engine::current();
    camera->orthographicSize = sizeFor(e.screenWidth(), e.screenHeight());
}

}  // namespace scenes
