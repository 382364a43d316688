#include "games/rotorace/rotorace_game.h"

#include <algorithm>
#include <optional>

#include "engine/platform/settings.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"

namespace peepster {
namespace {

std::unique_ptr<engine::InputSource> makeBot(const BotSkill& skill) {
    return std::make_unique<RotorAceBot>(skill);
}

// Two games banking at once add up; upgrades and medals only ever go up, and a level bought in
// both is paid for once (the hangar's price: the level bought from times kCostPerLevel).
void settingsRules(engine::SettingsStore& settings) {
    settings.setMergeRule(Helicopter_Const::COIN, engine::MergeRule::Delta);
    struct Upgrade {
        const char* key;
        int unset;  // the level an absent key counts as
    };
    for (const Upgrade u : {Upgrade{Helicopter_Const::ARMOR_LEVEL, 1},
                            Upgrade{Helicopter_Const::PLAYER_GUN_LEVEL, 1},
                            Upgrade{Helicopter_Const::DRONES_LEVEL, 0}}) {
        settings.setMergeRule(u.key, engine::MergeRule::Max);
        settings.setRaisePrice(u.key, Helicopter_Const::COIN,
                               [unset = u.unset](std::optional<int> from, int to) {
                                   // Levels a to b - 1 (a level below 0 buys as 0).
                                   const double a = std::max(from.value_or(unset), 0), b = to;
                                   if (b <= a) return 0.0;
                                   return (a + b - 1) * (b - a) / 2 *
                                          Helicopter_UIManager::kCostPerLevel;
                               });
    }
    for (const char* prefix :
         {Helicopter_Const::RESCUE_MEDAL, Helicopter_Const::KILL_ALL_ENEMY_MEDAL})
        settings.setMergeRule(prefix, engine::MergeRule::Max, /*prefix=*/true);
}

}  // namespace

const GameEntry kRotorAceGame{"RotorAce", scenes::buildRotorAceScene, makeBot, settingsRules};

}  // namespace peepster
