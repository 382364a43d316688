#include "games/rotorace/rotorace_game.h"

#include "engine/platform/settings.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/scene/rotorace_scene.h"

namespace peepster {
namespace {

std::unique_ptr<engine::InputSource> makeBot(const BotSkill& skill) {
    return std::make_unique<RotorAceBot>(skill);
}

// Two games banking at once add up; upgrades and medals only ever go up.
void settingsRules(engine::SettingsStore& settings) {
    settings.setMergeRule(Helicopter_Const::COIN, engine::MergeRule::Delta);
    for (const char* key : {Helicopter_Const::ARMOR_LEVEL, Helicopter_Const::PLAYER_GUN_LEVEL,
                            Helicopter_Const::DRONES_LEVEL})
        settings.setMergeRule(key, engine::MergeRule::Max);
    for (const char* prefix :
         {Helicopter_Const::RESCUE_MEDAL, Helicopter_Const::KILL_ALL_ENEMY_MEDAL})
        settings.setMergeRule(prefix, engine::MergeRule::Max, /*prefix=*/true);
}

}  // namespace

const GameEntry kRotorAceGame{"RotorAce", scenes::buildRotorAceScene, makeBot, settingsRules};

}  // namespace peepster
