/*
 * Finds inactive objects for reuse among the children a holder had at adopt() and the objects
 * added since. Nothing is checked out or returned: activating an object takes it and deactivating
 * it frees it, so a caller must activate what firstFree() gives before asking again.
 */
#include "games/rotorace/rotorace_shared_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace {

bool isFree(const engine::GameObject* o) {
    return o && !o->activeInHierarchy();
}

}  // namespace

// Only the number of children is kept, so children that others append later are not seen here.
// added_ is emptied because objects made under this holder are now within that count.
void Helicopter_SharedPool::adopt(engine::Transform* holder) {
    holder_ = holder;
    adopted_ = holder ? holder->gameObject().childCount() : 0;
    added_.clear();
}

void Helicopter_SharedPool::add(engine::GameObject* made) {
    if (made) added_.emplace_back(made);
}

engine::GameObject* Helicopter_SharedPool::firstFree() const {
    for (size_t i = added_.size(); i-- > 0;)
        if (engine::GameObject* o = added_[i].get(); isFree(o)) return o;
    const engine::Transform* holder = holder_.get();
    if (!holder) return nullptr;
    const engine::GameObject& root = holder->gameObject();
    // Projectiles are never destroyed while their scene lives; should one go all the same, the
    // holder's listing is shorter than it was.
    const size_t n = std::min(adopted_, root.childCount());
    for (size_t i = 0; i < n; ++i)
        if (engine::GameObject* o = root.child(i); isFree(o)) return o;
    return nullptr;
}

bool Helicopter_SharedPool::empty() const {
    return adopted_ == 0 && added_.empty();
}

// Listed so that firstFree() searches from back to front: children A, B and added C, D give B, A,
// C, D, and the search goes D, C, A, B.
std::vector<engine::Ref<engine::GameObject>> Helicopter_SharedPool::entries() const {
    std::vector<engine::Ref<engine::GameObject>> out;
    if (const engine::Transform* holder = holder_.get()) {
        const engine::GameObject& root = holder->gameObject();
        for (size_t i = std::min(adopted_, root.childCount()); i-- > 0;)
            out.emplace_back(root.child(i));
    }
    out.insert(out.end(), added_.begin(), added_.end());
    return out;
}

void Helicopter_SharedPool::clear() {
    holder_ = nullptr;
    adopted_ = 0;
    added_.clear();
}
