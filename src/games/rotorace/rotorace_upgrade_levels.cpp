/*
 * Reads upgrade levels from the settings and clamps them to what the helicopter allows. Armor, Gun
 * and Drones each pass their key, default and limit to Read, which does the clamping and logs a
 * value it had to change. The map of logged values is shared by all readers and lasts until Clear.
 */
#include "games/rotorace/rotorace_upgrade_levels.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_player_controller.h"

namespace {

// The values already logged, by key: the levels are read at every start and every shot.
std::map<std::string, int32_t, std::less<>> logged;

// Without a helicopter the largest integer stands in, so only negative levels are changed.
int32_t limit(int32_t Helicopter_PlayerController::*field) {
    const Helicopter_PlayerController* player = Helicopter_PlayerController::Instance();
    return player ? player->*field : std::numeric_limits<int32_t>::max();
}

}  // namespace

int32_t Helicopter_UpgradeLevels::Read(const engine::SettingsStore& settings, const char* key,
                                       int32_t def, int32_t top) {
    // std::clamp requires its lower bound not to exceed the upper one, which a negative top would
    // break.
    top = std::max(top, int32_t{0});
    const int32_t stored = settings.getInt(key, def);
    const int32_t level = std::clamp(stored, int32_t{0}, top);
    if (level != stored) {
        const auto it = logged.find(key);
        // Only the last logged value of a key is kept: with a top of 5, reading 9 twice logs one
        // line, and a change to 12 logs another.
        if (it == logged.end() || it->second != stored) {
            logged[key] = stored;
            engine::log("stored " + std::string(key) + " " + std::to_string(stored) +
                        " is out of range (0 to " + std::to_string(top) + "), read as " +
                        std::to_string(level));
        }
    }
    return level;
}

int32_t Helicopter_UpgradeLevels::Armor(const engine::SettingsStore& settings) {
    return Read(settings, Helicopter_Const::ARMOR_LEVEL, 1,
                limit(&Helicopter_PlayerController::maxUpgradedArmorLvl));
}

int32_t Helicopter_UpgradeLevels::Gun(const engine::SettingsStore& settings) {
    return Read(settings, Helicopter_Const::PLAYER_GUN_LEVEL, 1,
                limit(&Helicopter_PlayerController::maxUpgradedGunLvl));
}

int32_t Helicopter_UpgradeLevels::Drones(const engine::SettingsStore& settings) {
    return Read(settings, Helicopter_Const::DRONES_LEVEL, 0,
                limit(&Helicopter_PlayerController::maxUpgradedDronesLvl));
}

void Helicopter_UpgradeLevels::Clear() {
    logged.clear();
}
