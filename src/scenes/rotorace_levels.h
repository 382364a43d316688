#pragma once
// The pace of the six RotorAce levels: how often each level releases its enemies. The level
// scripts read these from the controller; the values are the scene's, chosen so that a person
// can win every level.

class Helicopter_HGameController;

namespace scenes::rotorace {

/// Sets the twelve release intervals of `controller` (seconds).
void setLevelIntervals(Helicopter_HGameController& controller);

}  // namespace scenes::rotorace
