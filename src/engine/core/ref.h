#pragma once
// Weak handles to engine objects. A handle names a slot of the process-wide object table and the
// slot's generation when the handle was made; destroying the object bumps the generation, so a
// stale handle reads as none and can tell "destroyed" from "never set".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

/// Thrown when code dereferences a handle that reads none.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

/// The slot table behind every handle.
class ObjectTable {
public:
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    struct Slot {
        GameObject* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t acquire(GameObject* object);
    static void release(uint32_t slot);
    /// For a slot this table handed out: the table never shrinks, and releasing a slot clears
    /// its object and moves its generation on, so a matching generation means a live object.
    static bool alive(uint32_t slot, uint32_t generation) {
        return slots_[slot].generation == generation;
    }
    static uint32_t generation(uint32_t slot) { return slots_[slot].generation; }
    static size_t liveCount();

private:
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> free_;
};

class RefBase;

/// While a tree is copied, every handle that is copied registers here so that handles pointing
/// inside the source tree can be pointed at the copy afterwards.
struct CloneFixups {
    std::vector<RefBase*> refs;
    static inline thread_local CloneFixups* active = nullptr;
    /// Stops the registering for a scope (a copy's fresh component being constructed).
    struct Pause {
        CloneFixups* saved = active;
        Pause() { active = nullptr; }
        ~Pause() { active = saved; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };
};

/// Untyped part of a handle.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : slot_(o.slot_), gen_(o.gen_), object_(o.object_), component_(o.component_) {
        track();
    }
    RefBase(RefBase&& o) noexcept : slot_(o.slot_), gen_(o.gen_), object_(o.object_), component_(o.component_) {
        track();
    }
    // Copies assign scene data to fresh components, whose handles were made while no copy was
    // registering: an assignment during a copy registers the handle once.
    RefBase& operator=(const RefBase& o) {
        slot_ = o.slot_; gen_ = o.gen_; object_ = o.object_; component_ = o.component_;
        track();
        return *this;
    }
    ~RefBase() { untrack(); }

    /// True while the target lives.
    bool alive() const { return slot_ != ObjectTable::kNoSlot && ObjectTable::alive(slot_, gen_); }
    /// True if the handle was set to an object that has been destroyed since.
    bool destroyed() const { return slot_ != ObjectTable::kNoSlot && !ObjectTable::alive(slot_, gen_); }
    /// True if the handle was ever set (alive or destroyed).
    bool isSet() const { return slot_ != ObjectTable::kNoSlot; }
    /// Forgets the target.
    void reset() { slot_ = ObjectTable::kNoSlot; gen_ = 0; object_ = nullptr; component_ = nullptr; }

    /// The object of the target (the object itself, or the owner of a component or transform);
    /// null when the target is gone.
    GameObject* objectPtr() const { return alive() ? object_ : nullptr; }
    /// Points a handle that targets something inside `from` at the same thing inside `to`.
    void retarget(GameObject* from, GameObject* to);
    GameObject* rawObject() const { return object_; }

protected:
    void set(GameObject* object, Component* component);
    Component* rawComponent() const { return component_; }

private:
    void track() {
        if (CloneFixups::active) CloneFixups::active->refs.push_back(this);
    }
    void untrack();

    uint32_t slot_ = ObjectTable::kNoSlot;
    uint32_t gen_ = 0;
    GameObject* object_ = nullptr;
    Component* component_ = nullptr;
};

}  // namespace detail

/// Weak handle to a GameObject, its Transform, or one of its components.
/// Reads as none (null) once the target is destroyed (at the end of the frame of the destroy).
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : detail::RefBase(o) {}

    Ref& operator=(T* target) { assign(target); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }

    /// The target, or null when none.
    T* get() const;
    /// The target; throws MissingReference when none (the engine logs it and abandons the callback).
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference(destroyed() ? "reference to a destroyed object" : "reference not set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    void assign(T* target);
};

}  // namespace engine
