/*
 * Implements the enabled flag and its hooks, readable type names, and routines and calls by name.
 * Timed work goes to the current engine's scheduler, and names are looked up in CallRegistry by
 * the component's type.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/time/call_registry.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component has woken, only the flag changes; wakeTree reads it later and calls
    // onEnable then.
    if (!owner_ || !owner_->live_ || !owner_->activeInHierarchy_ || !awoken_) return;
    Engine& e = owner_->scene()->engine();
    if (enabled && !enableCalled_) e.callEnable(*this);
    if (!enabled && enableCalled_) e.callDisable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->live_ && owner_->activeInHierarchy_;
}

std::string Component::typeName() const {
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free. On failure the mangled name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : typeid(*this).name();
}

RoutineId Component::startRoutine(Routine routine) { return Engine::current().scheduler().start(*this, std::move(routine)); }

bool Component::startRoutine(std::string_view name) {
    const CallEntry* e = CallRegistry::find(*this, name);
    if (!e || !e->routine) return false;
    startRoutine(e->routine(*this, {}));
    return true;
}

void Component::stopRoutine(RoutineId id) { Engine::current().scheduler().stop(id); }

void Component::stopAllRoutines() { Engine::current().scheduler().stopAll(*this); }

void Component::invoke(std::string_view name, float seconds) {
    std::string n(name);
    // The name is copied because the caller's view may be gone when the delay ends. The lookup
    // also waits until then, and an unregistered name does nothing.
    Engine::current().scheduler().delay(*this, seconds, [this, n] {
        const CallEntry* e = CallRegistry::find(*this, n);
        if (e && e->method) e->method(*this, {});
        else if (e && e->routine) startRoutine(e->routine(*this, {}));
    });
}

}  // namespace engine
