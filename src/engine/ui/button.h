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

namespace detail {

/// One listener of a Button.
struct ButtonListener {
    using Thunk = void (*)(void* object, Component* component, const unsigned char* method);
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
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

/// A Button's listeners in the order they were added. A copy of the list keeps the entries
/// added while the button was being set up (and the id counter), not those added at run time.
struct ButtonListeners {
    std::vector<ButtonListener> entries;
    ListenerId nextId = 1;

    ButtonListeners() = default;
    ButtonListeners(const ButtonListeners& o) : nextId(o.nextId) { keepSetUp(o); }
    ButtonListeners& operator=(const ButtonListeners& o) {
        if (this == &o) return *this;
        entries.clear();
        nextId = o.nextId;
        keepSetUp(o);
        return *this;
    }

private:
    void keepSetUp(const ButtonListeners& o) {
        for (const ButtonListener& l : o.entries)
            if (l.setUp) entries.push_back(l);
    }
};

}  // namespace detail

/// Scene data of Button: what a copy of it keeps (see engine::Component).
struct ButtonData {
    /// A disabled button neither tracks presses nor clicks.
    bool interactable = true;
    /// Written through addListener / removeListener.
    detail::ButtonListeners listeners_;
};

/// Clicks when the pointer is released over it after the press also began over it (hit test on
/// its RectTransform, in its update). The press is not consumed: it still reads as
/// Input::pointerDown() for the game. Listeners run through Engine::safeCall, in the order they
/// were added, from a copy of the list (a listener may remove itself or others).
///
/// Listeners on a component (member functions) hold a handle to it: one whose component is gone
/// is skipped and dropped. When the button's object is copied, the listeners added while it was
/// being set up (in a template or a scene being built) are copied with it, pointed at the copy
/// where they pointed into the copied tree; those added at run time are not copied.
class Button : public ComponentWith<ButtonData> {
public:
    Button() = default;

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
    using Thunk = detail::ButtonListener::Thunk;
    static constexpr size_t kMethodBytes = detail::ButtonListener::kMethodBytes;
    using Listener = detail::ButtonListener;

    // A frame with a press or a release: follows it and clicks.
    [[gnu::noinline]] void track(const Input& in);
    void addEntry(Listener l);
    void removeMethod(const void* object, const Component* component, const std::type_info& type,
                      const unsigned char* method);
    bool settingUp() const;
    bool alive(const Listener& l) const;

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
