#pragma once
// The enemies, pickups, road objects and effects of "RotorAce": the three enemy templates, the
// towers of each level, the two normal bosses under their animated rigs and the big boss with
// its fire points, the parachutist, the bonus coin rows and obstacles of each level, the bounty
// coin and the explosion and coin-pickup effects, with every value they play with.

#include "games/rotorace/scene/rotorace_scene.h"

namespace scenes::rotorace {

/// Object names the scene gives its actors (tests, the bot and benchmarks find them by these).
inline constexpr const char* kNormalBossRig1 = "NormalBoss1";
inline constexpr const char* kNormalBossRig2 = "NormalBoss2";
inline constexpr const char* kBigBossRig = "BigBossRig";
inline constexpr const char* kParachutistName = "Parachutist";

/// Builds the actors into `parts.scene` and fills the controller's templates, holders, bosses,
/// parachutist, level arrays and effect and coin templates. Call once the controller, the
/// helicopter and the enemy projectile templates exist.
void buildRotorAceActors(const SceneParts& parts);

}  // namespace scenes::rotorace
