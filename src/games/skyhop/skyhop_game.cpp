#include "games/skyhop/skyhop_game.h"

#include "games/skyhop/bot/skyhop_bot.h"
#include "games/skyhop/scene/skyhop_scene.h"

namespace peepster {
namespace {

// Its own play hops into the gap after SkyhopBot::kPointsPerGame points, so that runs show
// restarts; a modelled player plays each game as long as its skill lets it.
std::unique_ptr<engine::InputSource> makeBot(const BotSkill& skill) {
    if (skill.modelled()) return std::make_unique<SkyhopBot>(skill);
    return std::make_unique<SkyhopBot>();
}

}  // namespace

const GameEntry kSkyhopGame{"Skyhop", scenes::buildSkyhopScene, makeBot};

}  // namespace peepster
