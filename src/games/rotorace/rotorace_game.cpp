#include "games/rotorace/rotorace_game.h"

#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/scene/rotorace_scene.h"

namespace peepster {
namespace {

std::unique_ptr<engine::InputSource> makeBot(const BotSkill& skill) {
    return std::make_unique<RotorAceBot>(skill);
}

}  // namespace

const GameEntry kRotorAceGame{"RotorAce", scenes::buildRotorAceScene, makeBot};

}  // namespace peepster
