#pragma once
// The pace of the six RotorAce levels: how often each level releases its enemies, and how many
// copies of each pooled object a level's play starts with. The level scripts and the controller
// read these; the values are the scene's, chosen so that a person can win every level.

class Helicopter_HGameController;

namespace scenes::rotorace {

/// Sets the twelve release intervals of `controller` (seconds).
void setLevelIntervals(Helicopter_HGameController& controller);
/// Sets what each pool of `controller` holds when a level's play begins.
void setPoolStock(Helicopter_HGameController& controller);

}  // namespace scenes::rotorace
