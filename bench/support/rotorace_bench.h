#pragma once
// What the RotorAce benchmarks share: the process state between engines, and the guns' bullets.

#include <cstddef>

namespace bench {

/// Clears the module's process-wide state and RotorAce's singletons before an engine is made.
void resetRotorAceState();

/// Bullets the helicopter's gun and its drones hold (in flight or waiting in their pools).
std::size_t rotoraceGunBullets();

}  // namespace bench
