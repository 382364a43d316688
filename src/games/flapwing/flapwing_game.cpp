#include "games/flapwing/flapwing_game.h"

#include "games/flapwing/bot/flapwing_bot.h"
#include "games/flapwing/scene/flapwing_scene.h"

namespace peepster {
namespace {

// Gives up after 8, 25 and 12 points in turn, so that runs show restarts.
std::unique_ptr<engine::InputSource> makeBot() {
    return std::make_unique<FlapwingBot>(std::vector<int>{8, 25, 12});
}

}  // namespace

const GameEntry kFlapwingGame{"Flapwing", scenes::buildFlapwing, makeBot};

}  // namespace peepster
