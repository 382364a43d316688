/*
 * Creates root objects and templates and keeps them in separate owning lists. An object made in a
 * live scene is activated at once and the engine told that the hierarchy changed; otherwise it
 * only joins the roots. Detaching and attaching pass ownership of a root.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Defined here because destroying the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name) {
    auto* o = new GameObject(std::move(name), this, false);
    roots_.emplace_back(o);
    if (live_) {
        o->live_ = true;
        o->refreshActive(false);
        engine_.markHierarchyDirty();
    }
    return *o;
}

GameObject& Scene::createTemplate(std::string name) {
    auto* o = new GameObject(std::move(name), this, true);
    templates_.emplace_back(o);
    return *o;
}

std::unique_ptr<GameObject> Scene::detachRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    // The moved-from entry is erased, so the list keeps no null root.
    roots_.erase(it);
    return out;
}

void Scene::attachRoot(std::unique_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : builders_) out.push_back(name);
    return out;
}

}  // namespace engine
