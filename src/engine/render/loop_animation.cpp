/*
 * Swings a transform on a sine wave around a rest pose captured by Play. Each update advances the
 * clock and passes the sine to apply, which writes rest value plus offset instead of adding to the
 * last frame's value, so no error builds up. Stop uses the same apply with a wave of 0.
 */
#include "engine/render/loop_animation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void LoopAnimation::Play() {
    // Back to rest first; otherwise the pose captured below would include the current swing.
    if (playing_) apply(0.f);
    Transform& t = transform();
    restPosition_ = t.localPosition();
    restEuler_ = t.localEulerAngles();
    restScale_ = t.localScale();
    time_ = 0.f;
    playing_ = true;
}

void LoopAnimation::Stop() {
    if (!playing_) return;
    apply(0.f);
    playing_ = false;
}

void LoopAnimation::onEnable() {
    if (playOnEnable) Play();
}

void LoopAnimation::onDisable() {
    Stop();
}

void LoopAnimation::update() {
    if (!playing_) return;
    time_ += Engine::current().deltaTime();
    float p = period > 1e-6f ? period : 1e-6f;
    // Wrapped, so that float time keeps its precision over long runs.
    time_ = std::fmod(time_, p);
    apply(std::sin(6.2831853f * time_ / p));
}

void LoopAnimation::apply(float wave) {
    Transform& t = transform();
    switch (clip) {
        case Clip::Bob: {
            // Only y: the game may move the object along x meanwhile.
            Vec3 p = t.localPosition();
            p.y = restPosition_.y + amplitude * wave;
            t.setLocalPosition(p);
            break;
        }
        case Clip::Sway: {
            Vec3 e = t.localEulerAngles();
            // An amplitude of 0.1 swings the angle 4.5 degrees to either side of rest.
            e.z = restEuler_.z + amplitude * 45.f * wave;
            t.setLocalEulerAngles(e);
            break;
        }
        case Clip::Pulse:
            t.setLocalScale(restScale_ * (1.f + amplitude * wave));
            break;
    }
}

}  // namespace engine
