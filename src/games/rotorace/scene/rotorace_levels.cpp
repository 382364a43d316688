#include "games/rotorace/scene/rotorace_levels.h"

#include "games/rotorace/rotorace_h_game_controller.h"

namespace scenes::rotorace {

// Measured with the bot on a fresh helicopter (armour, gun and drones at their first levels): at
// one enemy a second the soldiers pile up faster than the first gun clears them and the
// helicopter meets the boss with a third of its hit points. The first levels give a person time
// to learn the lift; later ones come quicker, and a burst's enemies follow one another a little
// faster than the main stream's. With the pools stocked no release step is lost to a pool's
// growth, so the first two levels' streams are spaced a little wider than they were.
void setLevelIntervals(Helicopter_HGameController& c) {
    c.enemyRespawnT2_level1 = 2.1f;  // main stream
    c.enemyRespawnT1_level1 = 0.8f;  // the two single kind-1 enemies wait this long
    c.enemyRespawnT2_level2 = 2.0f;
    c.enemyRespawnT1_level2 = 0.6f;  // bursts of three
    c.enemyRespawnT1_level3 = 1.4f;
    c.enemyRespawnT2_level3 = 0.7f;
    c.enemyRespawnT1_level4 = 1.3f;
    c.enemyRespawnT3_level4 = 0.8f;  // bursts of two cars
    c.enemyRespawnT1_level5 = 1.6f;
    c.enemyRespawnT3_level5 = 1.0f;
    // Levels 5 and 6 run their wave more than once and send bosses into it: their streams are
    // spaced as wide as the first levels', their cars (bursts of three and four) wider still.
    c.enemyRespawnT1_level6 = 1.6f;  // also the stream behind the big boss
    c.enemyRespawnT3_level6 = 2.0f;
}

// The most copies each pool held at a level's peak, grown from empty in the bot's games (seeds 1
// to 3, top and starting upgrades, and level 6's stream behind a big boss kept up for four
// minutes; bench/rotorace_pools_bench prints them), with some room on top for a person who clears
// the enemies more slowly. Kinds a level only sends directly need no more than entry 0.
void setPoolStock(Helicopter_HGameController& c) {
    using Stock = Helicopter_HGameController::PoolStock;
    //        T1 T2 T3 explosions coins coin effects enemy bullets rockets
    c.poolStock = {{
        Stock{1, 4, 1, 4, 14, 10, 24, 8},  // level 1
        Stock{4, 4, 1, 4, 14, 8, 24, 8},   // level 2
        Stock{4, 4, 1, 5, 16, 8, 30, 12},  // level 3
        Stock{4, 1, 3, 4, 16, 9, 30, 12},  // level 4
        Stock{4, 1, 4, 4, 16, 8, 30, 12},  // level 5
        Stock{5, 1, 5, 4, 28, 8, 52, 20},  // level 6
    }};
}

}  // namespace scenes::rotorace
