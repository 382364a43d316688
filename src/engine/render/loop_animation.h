#pragma once
// Small looping transform animations for idle objects (a bobbing coin, a swaying sign).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Scene data of LoopAnimation: what a copy of it keeps (see engine::Component).
struct LoopAnimationData {
    enum class Clip { Bob, Sway, Pulse };
    Clip clip = Clip::Bob;
    float amplitude = 0.1f;
    /// Seconds per cycle.
    float period = 1.f;
    /// Plays each time the component is enabled.
    bool playOnEnable = false;
};

/// Moves its object around the pose it had when play started: Bob moves local y by
/// ±amplitude, Sway turns local z by ±amplitude x 45 degrees, Pulse scales by 1 ± amplitude, one
/// sine cycle per `period` seconds (scaled time). Stopping puts the object back at rest.
class LoopAnimation : public ComponentWith<LoopAnimationData> {
public:
    LoopAnimation() = default;

    /// Starts `clip` from the current pose (a playing one starts over from its rest pose).
    void Play();
    /// Stops and puts the object back at rest.
    void Stop();
    bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void apply(float offset);

    bool playing_ = false;
    float time_ = 0.f;
    Vec3 restPosition_;
    Vec3 restEuler_;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
