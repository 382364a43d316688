#include "host/bot_registry.h"

#include <map>

#include "engine/core/engine.h"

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

}  // namespace

void registerBot(std::string scene, BotFactory factory) {
    Entry& e = table()[std::move(scene)];
    e.factory = std::move(factory);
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
}

void BotSwitch::feed(engine::Engine& engine, engine::Input& input) {
    std::string active = engine.activeSceneName();
    if (active != scene_) {
        scene_ = std::move(active);
        bot_ = botForScene(scene_);
    }
    if (bot_) bot_->feed(engine, input);
}

}  // namespace peepster
