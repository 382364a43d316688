#pragma once
// Critically damped smoothing toward a target (the follow function of cameras).

#include "engine/core/math.h"

namespace engine {

/// One step of critically damped smoothing from `current` toward `target` with smooth time
/// `smoothTime` (at least 0.0001 s) over `dt` seconds; `velocity` carries the state between
/// calls. Never overshoots: a step that would pass the target lands on it with velocity 0.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

/// Per coordinate.
Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float dt);

}  // namespace engine
