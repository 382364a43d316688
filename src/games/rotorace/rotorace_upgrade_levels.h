#pragma once
// The stored upgrade levels as the game reads them. The settings file is the player's (edited or
// damaged by hand, or written by an older build), so a stored level can be anything: it is read
// within its table, 0 up to the helicopter's limit for it, and a value outside is said once in
// the log.

#include <cstdint>

namespace engine {
class SettingsStore;
}

/// Reads "armorLvl", "playerGunLvl" and "dronesLvl" within their tables. Main thread only.
struct Helicopter_UpgradeLevels {
    /// The level under `key` (`def` when absent) within 0 to `top` (a `top` below 0 counts as
    /// 0): a negative level counts as 0, one beyond the table as its last entry. A stored value
    /// outside writes one log line, "stored armorLvl -1 is out of range (0 to 5), read as 0",
    /// once for each key and value. The stored value itself is left as it is.
    static int32_t Read(const engine::SettingsStore& settings, const char* key, int32_t def,
                        int32_t top);

    /// The three levels, each within 0 to the helicopter's limit for it (maxUpgradedArmorLvl,
    /// maxUpgradedGunLvl, maxUpgradedDronesLvl); without a helicopter, only from 0 up.
    static int32_t Armor(const engine::SettingsStore& settings);
    static int32_t Gun(const engine::SettingsStore& settings);
    static int32_t Drones(const engine::SettingsStore& settings);

    /// Forgets which values were logged (module life, tests).
    static void Clear();
};
