#pragma once
// What a scene's wing gives the host: the scene's name, the function that builds it, and its
// autopilot. Each game's wing exports one entry (games/<game>/<game>_game.h), the frame one for
// each of its own scenes; the host's catalog lists them all (host/game_catalog.cpp), so adding
// a game is one new wing and one line there.

#include <memory>
#include <string_view>

#include "frame/bot/bot_skill.h"

namespace engine {
class InputSource;
class Scene;
}  // namespace engine

namespace peepster {

struct GameEntry {
    /// The scene's name, as configurations, scene loads and the log give it ("Flapwing").
    std::string_view scene;
    /// Builds the scene's objects into `scene`; called at every load of the scene.
    void (*build)(engine::Scene& scene) = nullptr;
    /// Makes a fresh autopilot that plays the scene through the input layer as a player of
    /// `skill` would (its own play for the default skill); null when the scene has no bot.
    std::unique_ptr<engine::InputSource> (*makeBot)(const BotSkill& skill) = nullptr;
};

}  // namespace peepster
