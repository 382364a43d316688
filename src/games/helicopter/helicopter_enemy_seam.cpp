#include "games/helicopter/helicopter_enemy_seam.h"

#include "engine/core/game_object.h"

namespace helicopter_enemy_seam {

// The enemy kinds are built apart from the player's side of the game; until they are linked in,
// an enemy object is only a tagged object with no path of its own and no bonus.
void SetStartPosAndEndPos(engine::GameObject& /*enemy*/) {}

int32_t bonusOf(const engine::GameObject& /*enemy*/) {
    return 0;
}

}  // namespace helicopter_enemy_seam
