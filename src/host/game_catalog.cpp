/*
 * Keeps the fixed list of scenes and games and walks it to pass each entry's builder, settings
 * rules and bot to the registries. Settings rules and a bot are optional and skipped when null,
 * while a scene name and a builder are used from every entry. A new game joins by adding its
 * pointer to the array and raising the array's size.
 */
#include "host/game_catalog.h"

#include <array>

#include "engine/core/scene.h"
#include "engine/render/sorting_layers.h"
#include "frame/scenes/frame_scenes.h"
#include "games/flapwing/flapwing_game.h"
#include "games/rotorace/rotorace_game.h"
#include "games/skyhop/skyhop_game.h"
#include "host/bot_registry.h"

namespace peepster {
namespace {

// Pointers, not copies: the entries are constants of their wings, initialised before main.
const std::array<const GameEntry*, 5> kCatalog{
    &kMainScene, &kRasterPreviewScene, &kFlapwingGame, &kSkyhopGame, &kRotorAceGame,
};

}  // namespace

std::span<const GameEntry* const> gameCatalog() {
    return kCatalog;
}

void registerAllScenes(engine::SceneRegistry& registry) {
    // Back to front; world sprites pick theirs by name.
    engine::SortingLayers::define(
        {"Default", "Background", "Platform", "PickUp", "Player", "Effects", "Foreground"});
    for (const GameEntry* entry : kCatalog)
        registry.add(std::string(entry->scene), builderWithRunConfig(entry->build));
}

void registerAllSettingsRules(engine::SettingsStore& settings) {
    for (const GameEntry* entry : kCatalog)
        if (entry->settingsRules) entry->settingsRules(settings);
}

void registerBotOf(const GameEntry& entry, const BotSkill& skill) {
    // The lambda copies the maker and the skill, so it does not depend on the references passed in
    // when the registry calls it later.
    if (entry.makeBot)
        registerBot(std::string(entry.scene), [make = entry.makeBot, skill] { return make(skill); });
}

void registerAllBots(const BotSkill& skill) {
    for (const GameEntry* entry : kCatalog) registerBotOf(*entry, skill);
}

}  // namespace peepster
