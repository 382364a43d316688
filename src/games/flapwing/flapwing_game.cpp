#include "games/flapwing/flapwing_game.h"

#include "games/flapwing/bot/flapwing_bot.h"
#include "games/flapwing/scene/flapwing_scene.h"

namespace peepster {
namespace {

// Its own play gives up after 8, 25 and 12 points in turn, so that runs show restarts; a
// modelled player plays each game as long as its skill lets it.
std::unique_ptr<engine::InputSource> makeBot(const BotSkill& skill) {
    if (skill.modelled()) return std::make_unique<FlapwingBot>(skill);
    return std::make_unique<FlapwingBot>(std::vector<int>{8, 25, 12});
}

}  // namespace

const GameEntry kFlapwingGame{"Flapwing", scenes::buildFlapwing, makeBot};

}  // namespace peepster
