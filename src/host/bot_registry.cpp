#include "host/bot_registry.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace peepster {
namespace {

struct Entry {
    BotFactory factory;
    std::unique_ptr<engine::InputSource> bot;
};

std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

uint64_t generation = 1;

}  // namespace

uint64_t botGeneration() {
    return generation;
}

void registerBot(std::string scene, BotFactory factory) {
    Entry& e = table()[std::move(scene)];
    e.factory = std::move(factory);
    if (e.bot) ++generation;
    e.bot.reset();
}

engine::InputSource* botForScene(std::string_view scene) {
    auto it = table().find(scene);
    if (it == table().end() || !it->second.factory) return nullptr;
    if (!it->second.bot) it->second.bot = it->second.factory();
    return it->second.bot.get();
}

std::vector<std::string> botScenes() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : table())
        if (entry.factory) out.push_back(name);
    return out;
}

void resetBots() {
    for (auto& [name, entry] : table()) entry.bot.reset();
    ++generation;
}

void BotSwitch::feed(engine::Engine& engine, engine::Input& input) {
    // Compared where the scene keeps its name: a copy per frame would cost more than the rest.
    const engine::Scene* active = engine.activeScene();
    const std::string_view name = active ? std::string_view(active->name()) : std::string_view();
    // A bot dropped by the registry is gone even when the scene's name stays the same.
    if (name != scene_ || generation_ != botGeneration()) {
        scene_.assign(name);
        bot_ = botForScene(scene_);
        generation_ = botGeneration();
    }
    if (bot_) bot_->feed(engine, input);
}

}  // namespace peepster
