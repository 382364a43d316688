#pragma once
// Base class of everything attached to a GameObject. The engine calls the virtual hooks at the
// moments of the frame loop (see engine.h for the order).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object_storage.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// A component. Owned by its GameObject; hold it through `Ref<T>`, never by raw pointer across
/// frames. Copies of objects copy components with their copy constructor, so fields are values
/// and handles (handles into the copied tree are pointed at the copy).
class Component {
public:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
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

}  // namespace engine
