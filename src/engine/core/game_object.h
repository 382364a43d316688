#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, children and components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/time/call_registry.h"

namespace engine {

class Scene;
class Engine;

/// One object of a scene or of a template. The scene (or template store) owns roots; a parent
/// owns its children; an object owns its components. Create objects with Scene::createObject,
/// GameObject::createChild or Engine::instantiate; destroy them with Engine::destroy.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// Objects live in storage that the engine keeps for reuse (see object_storage.h).
    static void* operator new(std::size_t bytes) { return detail::takeObjectBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        detail::giveObjectBlock(block, bytes);
    }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// Exact text label, "Untagged" by default.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer 0-31.
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if ((layer & 31) == layer_) return;
        layer_ = layer & 31;
        ++layerChanges_;
    }
    /// Grows whenever any object's layer changes (the physics bridge looks at layers only then).
    static uint32_t layerChanges() { return layerChanges_; }
    /// Unique in the process, never reused.
    int32_t instanceId() const { return instanceId_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    /// Moves this object under `parent` (null: a root of its scene), keeping the local values.
    void setParent(GameObject* parent);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// The first direct child with that name, or null.
    GameObject* findChild(std::string_view name) const;
    /// Follows a path of child names such as "MainPanelSet/Button_StartGame"; null if a step is missing.
    GameObject* find(std::string_view path) const;
    /// Creates a child. On a live object the child wakes when its first component is added, or
    /// at once if it gets none (see Engine for the rules).
    GameObject& createChild(std::string name);

    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active (and it is not a template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; calls onEnable / onDisable at once down the subtree; deactivation
    /// stops every routine of the subtree's components.
    void setActive(bool active);

    /// Adds a component of type T, constructed with `args`. On a live, active object the component
    /// wakes at once (awake, then onEnable); on an object being built it wakes with its scene.
    template <class T, class... Args> T& addComponent(Args&&... args);
    /// The first component of type T (or derived from it), or null.
    template <class T> T* getComponent() const;
    /// Components of type T in this subtree, in hierarchy order.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// The first component of type T in this subtree (this object first).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    /// The component of type T on this object or its nearest ancestor that has one.
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    /// True for objects of a template tree (dormant: never updated, drawn or simulated).
    bool isTemplate() const { return isTemplate_; }
    /// True once destroy has been requested (the object still reads as alive until frame end).
    bool destroyRequested() const { return destroyRequested_; }

    // Engine internals.
    uint32_t slot() const { return slot_; }
    uint32_t generation() const;
    void forEachInSubtree(auto&& fn, bool includeInactive = true);

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Scene* scene, bool isTemplate);

    void addComponentImpl(Component* c);
    void refreshActive(bool notify);
    void setSceneRecursive(Scene* scene, bool isTemplate);

    static inline uint32_t layerChanges_ = 0;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int32_t instanceId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool live_ = false;  // its lifecycle has begun (scene woken or copy made)
    bool destroyRequested_ = false;
    uint32_t slot_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

// ---------------------------------------------------------------------------------------------

inline uint32_t GameObject::generation() const { return detail::ObjectTable::generation(slot_); }

void GameObject::forEachInSubtree(auto&& fn, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInSubtree(fn, includeInactive);
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(std::is_default_constructible_v<T>,
                  "components are copied as a fresh component plus their scene data");
    auto* c = new T(std::forward<Args>(args)...);
    c->clone_ = [](const Component& src) -> Component* {
        T* copy;
        {
            // The fresh component's own handles are no copies: only its scene data's are.
            // Default-initialised: every member has its own initializer (see Component), and a
            // zeroing pass would be a measurable part of a pool's stocking.
            detail::CloneFixups::Pause pause;
            copy = new T;
        }
        copy->copySceneData(static_cast<const T&>(src));
        // A type whose running instance keeps part of its scene data elsewhere (a simulated
        // body's velocity is the physics world's) reads that from the source.
        if constexpr (requires(T& to, const T& from) { T::takeLiveSceneData(to, from); })
            T::takeLiveSceneData(*copy, static_cast<const T&>(src));
        return copy;
    };
    // A type that does not override a hook names Component's own member here.
    c->hasUpdate_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    c->hasFixedUpdate_ = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    registerCallsOnce<T>();
    addComponentImpl(c);
    return *c;
}

template <class T>
T* GameObject::getComponent() const {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from T: its exact type says it all, without a walk of the hierarchy
        // (lookups of the UI and physics types run up whole trees every frame).
        for (const auto& c : components_) {
            if (!c) continue;
            const Component& component = *c;
            if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
        }
    } else {
        for (const auto& c : components_)
            if (auto* t = detail::componentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->forEachInSubtree(
        [&](GameObject& o) {
            for (const auto& c : o.components_)
                if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
        },
        includeInactive || isTemplate_);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    auto all = getComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }

// --- Ref<T> -----------------------------------------------------------------------------------

template <class T>
T* Ref<T>::get() const {
    GameObject* o = objectPtr();
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return o;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &o->transform();
    } else {
        return static_cast<T*>(rawComponent());
    }
}

template <class T>
void Ref<T>::assign(T* target) {
    if (!target) { reset(); return; }
    if constexpr (std::is_same_v<T, GameObject>) {
        set(target, nullptr);
    } else if constexpr (std::is_same_v<T, Transform>) {
        set(&target->gameObject(), nullptr);
    } else {
        set(&target->gameObject(), target);
    }
}

/// A handle of another component type, if the target is one (dynamic check).
template <class To, class From>
Ref<To> refCast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.get()));
}

}  // namespace engine
