#include "scenes/rotorace_levels.h"

#include "games/helicopter/helicopter_h_game_controller.h"

namespace scenes::rotorace {

// Measured with the bot on a fresh helicopter (armour, gun and drones at their first levels): at
// one enemy a second the soldiers pile up faster than the first gun clears them and the
// helicopter meets the boss with a third of its hit points. The first levels give a person time
// to learn the lift; later ones come quicker, and a burst's enemies follow one another a little
// faster than the main stream's.
void setLevelIntervals(Helicopter_HGameController& c) {
    c.enemyRespawnT2_level1 = 1.6f;  // main stream
    c.enemyRespawnT1_level1 = 0.8f;  // the two single kind-1 enemies wait this long
    c.enemyRespawnT2_level2 = 1.5f;
    c.enemyRespawnT1_level2 = 0.6f;  // bursts of three
    c.enemyRespawnT1_level3 = 1.4f;
    c.enemyRespawnT2_level3 = 0.7f;
    c.enemyRespawnT1_level4 = 1.3f;
    c.enemyRespawnT3_level4 = 0.8f;  // bursts of two cars
    c.enemyRespawnT1_level5 = 1.2f;
    c.enemyRespawnT3_level5 = 0.7f;
    c.enemyRespawnT1_level6 = 1.1f;  // also the stream behind the big boss
    c.enemyRespawnT3_level6 = 0.7f;
}

}  // namespace scenes::rotorace
