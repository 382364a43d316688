/*
 * Turns pointer presses and releases into clicks and runs the listeners registered for them. Each
 * frame, update passes frames with a press or release to track, which measures the rectangle and
 * calls click when both ends of the press were over it. Function and member-function listeners
 * share one ordered list, which click prunes and then copies before calling anything.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Button::settingUp() const {
    const GameObject& o = gameObject();
    return o.isTemplate() || !o.scene() || !o.scene()->live();
}

// Only a component target can expire by itself. A plain object pointer counts as alive until its
// entry is removed, so remove it before the object dies.
bool Button::alive(const Listener& l) const {
    return l.fn || l.object || l.component.get();
}

void Button::addEntry(Listener l) {
    l.id = listeners_.nextId++;
    l.setUp = settingUp();
    listeners_.entries.push_back(std::move(l));
}

// An empty function is refused with 0, which names no entry because ids start at 1.
ListenerId Button::addListener(std::function<void()> fn) {
    if (!fn) return 0;
    Listener l;
    l.fn = std::move(fn);
    addEntry(std::move(l));
    return listeners_.entries.back().id;
}

void Button::removeListener(ListenerId id) {
    listeners_.entries.erase(std::remove_if(listeners_.entries.begin(), listeners_.entries.end(),
                                    [&](const Listener& l) { return l.id == id; }),
                     listeners_.entries.end());
}

void Button::removeMethod(const void* object, const Component* component,
                          const std::type_info& type, const unsigned char* method) {
    listeners_.entries.erase(std::remove_if(listeners_.entries.begin(), listeners_.entries.end(),
                                    [&](const Listener& l) {
                                        // Entries added as functions have no thunk and a null
                                        // type, so the thunk test must come before the
                                        // dereference.
                                        if (!l.thunk || *l.type != type) return false;
                                        // Both buffers start zeroed, so bytes beyond a shorter
                                        // member pointer compare equal.
                                        if (std::memcmp(l.method, method, kMethodBytes) != 0)
                                            return false;
                                        return component ? l.component.get() == component
                                                         : l.object == object;
                                    }),
                     listeners_.entries.end());
}

size_t Button::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.entries.begin(), listeners_.entries.end(),
                                             [&](const Listener& l) { return alive(l); }));
}

void Button::click() {
    // Listeners of components that are gone will never run again.
    listeners_.entries.erase(std::remove_if(listeners_.entries.begin(), listeners_.entries.end(),
                                    [&](const Listener& l) { return !alive(l); }),
                     listeners_.entries.end());
    // Listeners may change the list while it runs: one removed during this click still gets this
    // call, and one added waits for the next.
    const std::vector<Listener> calls = listeners_.entries;
    Engine& engine = Engine::current();
    for (const Listener& l : calls) {
        if (l.fn) {
            engine.safeCall(this, "click listener", l.fn);
        } else if (Component* c = l.component.get(); c || l.object) {
            engine.safeCall(this, "click listener", [&] { l.thunk(l.object, c, l.method); });
        }
    }
}

void Button::update() {
    if (!interactable) {
        pressed_ = false;
        return;
    }
    const Input& in = Engine::current().input();
    // Most frames have neither a press nor a release: every button leaves at once, without
    // the frame of a call.
    if (in.pointerDown() || in.pointerUp()) track(in);
}

void Button::track(const Input& in) {
    // A release matters only to a button the press went down on, so the rectangle (a walk up
    // the layout) is measured only for a press or for that release.
    if (!in.pointerDown() && !pressed_) return;
    const RectTransform* rt = getComponent<RectTransform>();
    bool over = rt && rt->containsScreenPoint(in.pointerPosition());
    // Press before release: when both fall in one frame, pressed_ is set here and still counts
    // below.
    if (in.pointerDown()) pressed_ = over;
    if (in.pointerUp()) {
        bool clicked = pressed_ && over;
        // Cleared before the listeners run, so they see pressed() as false.
        pressed_ = false;
        if (clicked) click();
    }
}

}  // namespace engine
