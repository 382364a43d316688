#pragma once
// Scenes: a named set of root objects plus dormant templates. Scene files register a builder per
// name; loading a scene runs its builder and then wakes its objects.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Engine;
class Scene;

/// Builds a scene's objects, templates and field values (the part a scene editor plays).
using SceneBuilder = std::function<void(Scene&)>;

/// A loaded scene. Owned by the Engine; owns its root objects and its templates.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    /// Creates a root object. While the scene is being built it stays dormant until the scene
    /// wakes; in a live scene it is live at once.
    GameObject& createObject(std::string name);
    /// Creates the root of a dormant template tree kept by this scene (never updated or drawn).
    GameObject& createTemplate(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }
    bool live() const { return live_; }

private:
    friend class Engine;
    friend class GameObject;
    std::unique_ptr<GameObject> detachRoot(GameObject* root);
    void attachRoot(std::unique_ptr<GameObject> root);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    bool live_ = false;
};

/// Scene files by name.
class SceneRegistry {
public:
    void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
    bool has(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    const SceneBuilder* find(std::string_view name) const {
        auto it = builders_.find(name);
        return it == builders_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneBuilder, std::less<>> builders_;
};

/// An asynchronous scene load: done once the scene is active; activation can be held back.
class SceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    bool additive() const { return additive_; }
    bool done() const { return done_; }
    /// 0.9 while activation is held back (as far as it gets), 1 when done.
    float progress() const { return done_ ? 1.f : 0.9f; }
    bool allowActivation() const { return allow_; }
    void setAllowActivation(bool allow) { allow_ = allow; }

private:
    friend class Engine;
    std::string name_;
    bool additive_ = false;
    bool allow_ = true;
    bool done_ = false;
    uint64_t requestFrame_ = 0;
};

}  // namespace engine
