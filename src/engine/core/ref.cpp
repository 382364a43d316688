/*
 * Hands out object table slots and maintains the handles that name them. A generation moves on
 * when its slot is released, not when it is reused, so acquire leaves it alone. Destroyed handles
 * take themselves off the active fix-up list, which holds raw pointers.
 */
#include "engine/core/ref.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::detail {

uint32_t ObjectTable::acquire(GameObject* object) {
    if (!free_.empty()) {
        uint32_t s = free_.back();
        free_.pop_back();
        slots_[s].object = object;
        return s;
    }
    slots_.push_back(Slot{object, 1});
    return static_cast<uint32_t>(slots_.size() - 1);
}

// A handle made at generation 1 stops matching once this moves the slot to 2, even after acquire
// gives the slot to another object.
void ObjectTable::release(uint32_t slot) {
    slots_[slot].object = nullptr;
    ++slots_[slot].generation;
    free_.push_back(slot);
}

size_t ObjectTable::liveCount() { return slots_.size() - free_.size(); }

void RefBase::set(GameObject* object, Component* component) {
    slot_ = object->slot();
    gen_ = object->generation();
    object_ = object;
    component_ = component;
}

void RefBase::untrack() {
    CloneFixups* f = CloneFixups::active;
    if (!f) return;
    // Temporaries die soon after they are made, so look from the end.
    for (size_t i = f->refs.size(); i-- > 0;)
        if (f->refs[i] == this) {
            f->refs.erase(f->refs.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void RefBase::retarget(GameObject* from, GameObject* to) {
    if (component_) {
        const auto& src = from->components();
        auto it = std::find_if(src.begin(), src.end(), [&](const auto& c) { return c.get() == component_; });
        // Components are matched by index, so `to` must hold its components in the same order; one
        // not found in `from` leaves the handle unchanged.
        if (it == src.end()) return;
        component_ = to->components()[static_cast<size_t>(it - src.begin())].get();
    }
    object_ = to;
    slot_ = to->slot();
    gen_ = to->generation();
}

}  // namespace engine::detail
