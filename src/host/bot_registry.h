#pragma once
// Autopilots for the games, by scene name. A bot is an engine::InputSource that plays its game
// through the input layer, as a player would. A bot lives in its game's wing
// (src/games/<game>/bot/) and the wing's entry names it; registerAllBots() (game_catalog.h)
// registers them all. The `peepster run --bot` host installs a BotSwitch, which always feeds the
// bot of the scene that is active.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace peepster {

/// Makes a fresh bot for one scene.
using BotFactory = std::function<std::unique_ptr<engine::InputSource>()>;

/// Registers (or replaces) the bot of `scene`. Main thread.
void registerBot(std::string scene, BotFactory factory);
/// The bot of `scene`, made on first request and kept until resetBots(); null if none is
/// registered. Not owned by the caller.
engine::InputSource* botForScene(std::string_view scene);
/// Scenes that have a bot, sorted.
std::vector<std::string> botScenes();
/// Drops every bot made so far (the registrations stay): the next request makes fresh ones.
void resetBots();
/// Grows whenever bots made so far are dropped (resetBots, or a registration replaced), so that
/// a holder of a bot can tell that it has gone.
uint64_t botGeneration();

/// The input source `run --bot` installs: each frame it feeds the bot of the active scene. When
/// the active scene changes it switches bots; a scene without a bot gets no input. It may outlive
/// a module: after the registry dropped its bots it asks for the scene's bot again.
class BotSwitch : public engine::InputSource {
public:
    void feed(engine::Engine& engine, engine::Input& input) override;
    /// The scene whose bot was fed last ("" before the first frame).
    const std::string& scene() const { return scene_; }

private:
    std::string scene_;
    engine::InputSource* bot_ = nullptr;
    uint64_t generation_ = 0;  // botGeneration() when bot_ was looked up
};

}  // namespace peepster
