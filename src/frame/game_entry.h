#pragma once
// What a scene's wing gives the host: the scene's name, the function that builds it, and its
// autopilot. Each game's wing exports one entry (games/<game>/<game>_game.h), the frame one for
// each of its own scenes; the host's catalog lists them all (host/game_catalog.cpp), so adding
// a game is one new wing and one line there.

#include <memory>
#include <string_view>

#include "engine/core/scene.h"
#include "frame/bot/bot_skill.h"
#include "frame/receive_local_data.h"

namespace engine {
class InputSource;
class SettingsStore;
}  // namespace engine

namespace peepster {

/// Builds a scene's objects into `scene` for the training run's configuration `config`.
using GameBuild = void (*)(engine::Scene& scene, const SceneConfig& config);

/// The builder that the engine's scene registry keeps for `build`: at every load it hands
/// `build` the configuration in force then (StaticDate::receiveLocalData, the last one received
/// that parsed), so nothing in the scene reads the run state for it later.
engine::SceneBuilder builderWithRunConfig(GameBuild build);

struct GameEntry {
    /// The scene's name, as configurations, scene loads and the log give it ("Flapwing").
    std::string_view scene;
    /// Builds the scene's objects into `scene` for the training run's configuration `config`
    /// (the raster's values and whatever the game takes from it); called at every load of the
    /// scene.
    GameBuild build = nullptr;
    /// Makes a fresh autopilot that plays the scene through the input layer as a player of
    /// `skill` would (its own play for the default skill); null when the scene has no bot.
    std::unique_ptr<engine::InputSource> (*makeBot)(const BotSkill& skill) = nullptr;
    /// Tells the settings store how to merge the game's persistent keys when another process
    /// saved the same file meanwhile (engine::MergeRule); null when the game keeps none that
    /// need more than "last writer wins".
    void (*settingsRules)(engine::SettingsStore& settings) = nullptr;
};

}  // namespace peepster
