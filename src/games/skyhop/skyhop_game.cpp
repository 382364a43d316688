#include "games/skyhop/skyhop_game.h"

#include "games/skyhop/bot/skyhop_bot.h"
#include "games/skyhop/scene/skyhop_scene.h"

namespace peepster {
namespace {

std::unique_ptr<engine::InputSource> makeBot() {
    return std::make_unique<SkyhopBot>();
}

}  // namespace

const GameEntry kSkyhopGame{"Skyhop", scenes::buildSkyhopScene, makeBot};

}  // namespace peepster
