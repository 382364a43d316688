#pragma once
// The two things the controller and the helicopter ask of an enemy object: to lay out its path
// when the controller makes it, and its score bonus when the helicopter rams it.

#include <cstdint>

namespace engine {
class GameObject;
}  // namespace engine

namespace helicopter_enemy_seam {

/// Calls SetStartPosAndEndPos on the object's Helicopter_EnemySoldier (nothing without one).
void SetStartPosAndEndPos(engine::GameObject& enemy);
/// The `bonus` of the object's Helicopter_EnemySoldier, 0 without one.
int32_t bonusOf(const engine::GameObject& enemy);

}  // namespace helicopter_enemy_seam
