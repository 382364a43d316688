#pragma once
// The pool an enemy fires from: every projectile under one shared holder (the controller's
// bulletsHolder or rocketsHolder), as the holder stood when the enemy's firing routine started,
// and after them the ones the enemy made itself since. It keeps no copy of the holder's listing:
// enemies start firing all the time, and a copy per start would allocate whenever the holder had
// grown past what the enemy's last copy held.

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// A view of a shared projectile holder plus the projectiles its owner added.
class Helicopter_SharedPool {
public:
    /// Takes every direct child of `holder` as it stands now (a projectile's own parts, such as a
    /// rocket's hit box, are no shots) and forgets what was added before.
    void adopt(engine::Transform* holder);
    /// Appends a projectile the owner made itself; it is searched before the adopted ones.
    void add(engine::GameObject* made);
    /// The projectile to fire: the newest free one the owner made, else the first free one of the
    /// holder in hierarchy order; null when every one is in flight.
    engine::GameObject* firstFree() const;
    /// No projectile at all (the holder was empty and nothing was added).
    bool empty() const;
    /// Every projectile in the pool, in the order firstFree looks at them, last first: the
    /// adopted ones from the holder's last child to its first, then the added ones.
    std::vector<engine::Ref<engine::GameObject>> entries() const;
    /// Forgets the holder and the added projectiles.
    void clear();

private:
    engine::Ref<engine::Transform> holder_;
    size_t adopted_ = 0;
    std::vector<engine::Ref<engine::GameObject>> added_;
};
