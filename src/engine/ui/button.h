#pragma once
// A clickable UI widget.

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class Input;

/// Names one listener added with a function, for removing it.
using ListenerId = uint64_t;

/// Clicks when the pointer is released over it after the press also began over it (hit test on
/// its RectTransform, in its update). The press is not consumed: it still reads as
/// Input::pointerDown() for the game. Listeners run through Engine::safeCall, in the order they
/// were added, from a copy of the list (a listener may remove itself or others).
///
/// Listeners on a component (member functions) hold a handle to it: one whose component is gone
/// is skipped and dropped. When the button's object is copied, the listeners added while it was
/// being set up (in a template or a scene being built) are copied with it, pointed at the copy
/// where they pointed into the copied tree; those added at run time are not copied.
class Button : public Component {
public:
    Button() = default;
    Button(const Button& o);

    /// A disabled button neither tracks presses nor clicks.
    bool interactable = true;

    /// Calls `(target->*fn)()` on every click.
    template <class C>
    void addListener(C* target, void (C::*fn)());
    /// Removes every entry with that target and function.
    template <class C>
    void removeListener(C* target, void (C::*fn)());
    /// Calls `fn` on every click; the id removes it.
    ListenerId addListener(std::function<void()> fn);
    void removeListener(ListenerId id);
    /// Listeners whose target still lives.
    size_t listenerCount() const;

    /// Runs the listeners now, as a click does.
    void click();
    /// True while a press that began over the button is held.
    bool pressed() const { return pressed_; }

    void update() override;
    void onDisable() override { pressed_ = false; }

private:
    using Thunk = void (*)(void* object, Component* component, const unsigned char* method);
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    struct Listener {
        ListenerId id = 0;
        std::function<void()> fn;
        // Member-function listeners.
        Ref<Component> component;  // when the target is a component
        void* object = nullptr;    // when it is not
        const std::type_info* type = nullptr;
        unsigned char method[kMethodBytes] = {};
        Thunk thunk = nullptr;
        bool setUp = false;  // added while the object was being set up: copied with it
    };
    // A frame with a press or a release: follows it and clicks.
    [[gnu::noinline]] void track(const Input& in);
    void addEntry(Listener l);
    void removeMethod(const void* object, const Component* component, const std::type_info& type,
                      const unsigned char* method);
    bool settingUp() const;
    bool alive(const Listener& l) const;

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    bool pressed_ = false;
};

// ---------------------------------------------------------------------------------------------

template <class C>
void Button::addListener(C* target, void (C::*fn)()) {
    static_assert(sizeof(fn) <= kMethodBytes,
                  "member function pointers of this size are not supported");
    if (!target || !fn) return;
    Listener l;
    if constexpr (std::is_base_of_v<Component, C>)
        l.component = Ref<Component>(static_cast<Component*>(target));
    else
        l.object = target;
    l.type = &typeid(C);
    std::memcpy(l.method, &fn, sizeof(fn));
    l.thunk = [](void* object, Component* component, const unsigned char* method) {
        void (C::*f)();
        std::memcpy(&f, method, sizeof(f));
        C* t;
        if constexpr (std::is_base_of_v<Component, C>)
            t = static_cast<C*>(component);
        else
            t = static_cast<C*>(object);
        (void)object;
        (void)component;
        (t->*f)();
    };
    addEntry(std::move(l));
}

template <class C>
void Button::removeListener(C* target, void (C::*fn)()) {
    if (!target) return;
    unsigned char method[kMethodBytes] = {};
    std::memcpy(method, &fn, sizeof(fn));
    if constexpr (std::is_base_of_v<Component, C>)
        removeMethod(nullptr, static_cast<Component*>(target), typeid(C), method);
    else
        removeMethod(target, nullptr, typeid(C), method);
}

}  // namespace engine
