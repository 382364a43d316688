#pragma once
// The texts the helicopter game's objects recognise each other by: tags, the two effect type
// names of the controller's effect pools, and the keys of the game's persistent settings.

/// Constant texts of the helicopter game (no other members).
struct Helicopter_Const {
    /// Tag of the player helicopter.
    static constexpr const char* PLAYER_TAG = "Player";
    /// Tag of the player's drones.
    static constexpr const char* DRONES_TAG = "Drones";
    /// Tag of enemy soldiers.
    static constexpr const char* ENEMY_TAG = "Enemy";
    /// Tag of enemy vehicles.
    static constexpr const char* ENEMY_CAR_TAG = "ECar";
    /// Tag of enemy towers.
    static constexpr const char* BELVEDERE_TAG = "Belvedere";
    /// Tag of enemy bullets.
    static constexpr const char* ENEMY_BULLET_TAG = "EBullet";
    /// Tag of enemy rockets.
    static constexpr const char* ENEMY_ROCKET_TAG = "ERocket";
    /// Tags of the big boss's three fire points.
    static constexpr const char* FIRE_POINT_1_TAG = "BBFirePoint1";
    static constexpr const char* FIRE_POINT_2_TAG = "BBFirePoint2";
    static constexpr const char* FIRE_POINT_3_TAG = "BBFirePoint3";
    /// Tag of player bullets.
    static constexpr const char* PLAYER_BULLET_TAG = "PBullet";
    /// Tag of the small player bullets.
    static constexpr const char* PLAYER_MINI_BULLET_TAG = "Mini PBullet";
    /// Tag of bonus road objects.
    static constexpr const char* BONUS_TAG = "Bonus";
    /// Tag of coins.
    static constexpr const char* COIN_TAG = "Coin";
    /// Tag of the parachutist.
    static constexpr const char* PARACHUTIST_TAG = "Parachutist";
    /// Effect type names for Helicopter_HGameController::CreateEffect.
    static constexpr const char* EXPLOSION_EFFECT = "explosionEffect";
    static constexpr const char* COIN_EFFECT = "coinEffect";
    /// Persistent integer: armour level, default 1.
    static constexpr const char* ARMOR_LEVEL = "armorLvl";
    /// Persistent integer: main gun level, default 1.
    static constexpr const char* PLAYER_GUN_LEVEL = "playerGunLvl";
    /// Persistent integer: drone level, default 0.
    static constexpr const char* DRONES_LEVEL = "dronesLvl";
    /// Prefix of the persistent integer medal for all parachutists rescued in a level (the key is
    /// the prefix followed by the level number).
    static constexpr const char* RESCUE_MEDAL = "rescueLvl";
    /// Prefix of the persistent integer medal for all enemies killed in a level.
    static constexpr const char* KILL_ALL_ENEMY_MEDAL = "killAllLvl";
    /// Persistent float: banked coins, default 0.
    static constexpr const char* COIN = "coin";
};
