/*
 * Keeps the orthographic size of the camera on the same object matched to the screen. Both awake
 * and update go through fit, which looks up the camera, skips unchanged frames and otherwise
 * applies sizeFor.
 */
#include "frame/scenes/view_fit.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace scenes {

float ViewFit::sizeFor(int width, int height) const {
    if (width <= 0 || height <= 0) return minHalfHeight;
    // With minHalfWidth 4, a 600 x 1200 screen needs a half height of 4 x 1200 / 600 = 8.
    const float forWidth = minHalfWidth * static_cast<float>(height) / static_cast<float>(width);
    // The cap is applied last, so it wins over both minimums.
    return std::min(std::max(minHalfHeight, forWidth), maxHalfHeight);
}

void ViewFit::awake() {
    fit();
}

void ViewFit::update() {
    fit();
}

void ViewFit::fit() {
    engine::Camera* camera = camera_.get();
    if (!camera) {
        camera = getComponent<engine::Camera>();
        // With no Camera found nothing is cached, so the next update looks again.
        if (!camera) return;
        camera_ = camera;
    }
    const engine::Engine& e = engine::Engine::current();
    const int w = e.screenWidth(), h = e.screenHeight();
    // Exact float comparison works because fittedSize_ is copied back from the camera; a size set
    // elsewhere is overwritten at the next update.
    if (w == fittedWidth_ && h == fittedHeight_ && camera->orthographicSize == fittedSize_ &&
        fittedBounds_[0] == minHalfHeight && fittedBounds_[1] == minHalfWidth &&
        fittedBounds_[2] == maxHalfHeight)
        return;
    camera->orthographicSize = sizeFor(w, h);
    fittedWidth_ = w;
    fittedHeight_ = h;
    fittedSize_ = camera->orthographicSize;
    fittedBounds_[0] = minHalfHeight;
    fittedBounds_[1] = minHalfWidth;
    fittedBounds_[2] = maxHalfHeight;
}

}  // namespace scenes
