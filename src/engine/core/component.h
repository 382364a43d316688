#pragma once
// Base class of everything attached to a GameObject. The engine calls the virtual hooks at the
// moments of the frame loop (see engine.h for the order).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object_storage.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

template <class Data, class Base> class ComponentWith;

/// A component. Owned by its GameObject; hold it through `Ref<T>`, never by raw pointer across
/// frames.
///
/// The copy rule: a component declares its scene data (what a scene or template sets up) once,
/// as a plain struct it derives from through `ComponentWith`, and keeps everything else as
/// runtime state:
///
///     struct Helicopter_DronesData { engine::Ref<engine::Transform> targetPosition; ... };
///     class Helicopter_Drones
///         : public engine::ComponentWith<Helicopter_DronesData, Helicopter_Gun> { ... };
///
/// Copying an object (a template or a live one) makes each component fresh, with its default
/// constructor, then copies its scene data (every level's struct, and the enabled flag) field by
/// field; the runtime state starts as a new component's and is rebuilt by its hooks (awake,
/// start...). The fresh component is default-initialised (no zeroing pass over it first), so every
/// member has an initializer of its own. Handles in the copied data that pointed inside the copied tree point inside the
/// copy. A scene field added to the struct is copied with no other change; components write no
/// copy constructors (they cannot: components are not copyable). A type whose running instance
/// keeps part of its scene data elsewhere reads it for the copy in a static takeLiveSceneData
/// (Rigidbody2D: a simulated body's velocity is the physics world's).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// Components live in storage that the engine keeps for reuse (see object_storage.h).
    static void* operator new(std::size_t bytes) { return detail::takeObjectBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        detail::giveObjectBlock(block, bytes);
    }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// The component's own enabled flag (a disabled component gets no every-frame calls).
    bool enabled() const { return enabled_; }
    /// Sets the enabled flag; calls onEnable / onDisable when the object is active.
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Stable name of the concrete type (demangled), for log lines.
    std::string typeName() const;

    template <class T> T* getComponent() const;

    // --- timed routines, delayed and by-name calls -------------------------------------------
    /// Starts a routine on this component: its first step runs now, up to its first wait.
    RoutineId startRoutine(Routine routine);
    /// Starts the routine registered under `name` for this component's type (false if none).
    bool startRoutine(std::string_view name);
    /// Stops one routine started on this component (no effect if it already ended).
    void stopRoutine(RoutineId id);
    /// Stops every routine started on this component.
    void stopAllRoutines();
    /// Calls the method registered under `name` on this component after `seconds` (scaled time).
    void invoke(std::string_view name, float seconds);

    // --- lifecycle hooks ---------------------------------------------------------------------
    /// Once, when the object is first active (scene load or copy), before any other call.
    virtual void awake() {}
    /// Each time the component becomes active and enabled.
    virtual void onEnable() {}
    /// Once, before the first every-frame call.
    virtual void start() {}
    /// Every frame.
    virtual void update() {}
    /// Every fixed physics step of 0.02 s.
    virtual void fixedUpdate() {}
    /// Each time the component stops being active and enabled (also before destruction).
    virtual void onDisable() {}
    /// Once, when the object goes away (if it ever woke).
    virtual void onDestroy() {}
    /// Another collider started overlapping a trigger of this object, or this trigger overlaps it.
    virtual void onTriggerEnter(Collider2D& /*other*/) {}
    /// That overlap ended.
    virtual void onTriggerExit(Collider2D& /*other*/) {}
    /// A solid contact with another collider began.
    virtual void onCollisionEnter(Collision2D& /*collision*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RenderSystem;
    template <class, class> friend class ComponentWith;
    // The scene data of this level: the enabled flag.
    void copySceneData(const Component& src) { enabled_ = src.enabled_; }
    using CloneFn = Component* (*)(const Component&);

    GameObject* owner_ = nullptr;
    CloneFn clone_ = nullptr;
    bool hasUpdate_ = true;       // the concrete type overrides update()
    bool hasFixedUpdate_ = true;  // ... or fixedUpdate(); the others stay out of the frame lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable called without a matching onDisable
    bool startQueued_ = false;
    // Where the render system keeps this drawable in its list (none: not registered), so that
    // taking it out costs nothing whatever the list's length.
    uint32_t renderSlot_ = UINT32_MAX;
    // Where the engine's list of pending first-frame calls holds this while startQueued_.
    uint32_t startSlot_ = 0;
    uint64_t liveStamp_ = 0;  // the frame lists' build that took it in (Engine::liveStamp_)
};

/// A component type whose scene data is `Data` (a plain struct of public fields, copied field by
/// field), on top of `Base` (Component, or another component type with scene data of its own).
/// See Component for the copy rule.
template <class Data, class Base = Component>
class ComponentWith : public Base, public Data {
public:
    /// This level's scene data, and the level below (for tools that walk a component's data).
    using SceneData = Data;
    using SceneBase = Base;

protected:
    ComponentWith() = default;

private:
    friend class GameObject;
    template <class, class> friend class ComponentWith;
    void copySceneData(const ComponentWith& src) {
        Base::copySceneData(src);
        static_cast<Data&>(*this) = static_cast<const Data&>(src);
    }
};

namespace detail {

/// `dynamic_cast<T*>(c)` for a component type T, with the answer remembered per concrete type
/// of `c` (a direct-mapped table of 64 entries per T, one word each). Component types with
/// scene data of their own have two bases, which makes the library's cast walk them all; the
/// frame's lookups (drawing, physics, getComponent) stay cheap this way.
template <class T, class C>
T* componentCast(C* c) {
    if constexpr (!std::is_base_of_v<Component, std::remove_cv_t<T>>) {
        return dynamic_cast<T*>(c);  // an interface a component may implement
    } else {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        // An entry is the type's address with bit 0 set when the cast succeeds (type_info
        // objects are word-aligned); relaxed atomics keep a table shared by threads defined.
        static std::atomic<uintptr_t> table[64];
        const auto key = reinterpret_cast<uintptr_t>(type);
        std::atomic<uintptr_t>& entry = table[(uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 58];
        uintptr_t seen = entry.load(std::memory_order_relaxed);
        if ((seen & ~uintptr_t{1}) != key) {
            seen = key | (dynamic_cast<T*>(c) ? 1u : 0u);
            entry.store(seen, std::memory_order_relaxed);
        }
        return (seen & 1u) ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace detail

}  // namespace engine
