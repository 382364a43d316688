#include "scenes/rotorace_levels.h"

#include "games/helicopter/helicopter_h_game_controller.h"

namespace scenes::rotorace {

void setLevelIntervals(Helicopter_HGameController& c) {
    // Level 1: one soldier or car at a time; the two extra kind-1 enemies come a beat later.
    c.enemyRespawnT1_level1 = 1.f;
    c.enemyRespawnT2_level1 = 1.f;
    // Level 2: the main stream of kind 2 with bursts of three kind-1 enemies.
    c.enemyRespawnT1_level2 = 1.f;
    c.enemyRespawnT2_level2 = 1.f;
    // Levels 3 to 6: the main stream of kind 1 with bursts of kind 2 (level 3) or kind 3.
    c.enemyRespawnT1_level3 = 1.f;
    c.enemyRespawnT2_level3 = 1.f;
    c.enemyRespawnT1_level4 = 1.f;
    c.enemyRespawnT3_level4 = 1.f;
    c.enemyRespawnT1_level5 = 1.f;
    c.enemyRespawnT3_level5 = 1.f;
    c.enemyRespawnT1_level6 = 1.f;
    c.enemyRespawnT3_level6 = 1.f;
}

}  // namespace scenes::rotorace
