#pragma once
// Every scene of the build, one entry a wing: the scenes the module can load by name and the
// bots that play them.

#include <span>

#include "frame/game_entry.h"

namespace engine {
class SceneRegistry;
class SettingsStore;
}

namespace peepster {

/// The frame's scenes and every game, in the order they were added.
std::span<const GameEntry* const> gameCatalog();

/// Defines the module's sorting layers and registers every scene of the catalog, each built
/// with the training run's configuration at its load (builderWithRunConfig). Call once per
/// engine, before the first scene load.
void registerAllScenes(engine::SceneRegistry& registry);

/// Gives `settings` every entry's merge rules (GameEntry::settingsRules). Once per engine.
void registerAllSettingsRules(engine::SettingsStore& settings);

/// Registers the bot of every entry that has one (bot_registry.h), replacing what was registered
/// under those scenes (and the bots made from it), each playing as a player of `skill` would.
/// Safe to call more than once.
void registerAllBots(const BotSkill& skill = {});

/// Registers `entry`'s bot alone (tests and benchmarks that play one game).
void registerBotOf(const GameEntry& entry, const BotSkill& skill = {});

}  // namespace peepster
