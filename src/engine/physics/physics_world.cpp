/*
 * Carries the public physics calls into the records that the stepping code works on. Each
 * registered collider or body owns a slot in a table, and the component keeps the slot's index in
 * handle_ beside its world_ pointer. Structural edits mostly raise dirty flags to be settled
 * later, while velocity and gravity go to Box2D at once. Ray casts run over the trigger pass's
 * entries, not Box2D's fixtures, so they meet triggers as well.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/physics/box2d_memory.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using namespace detail;

namespace {

// An object counts as its own descendant, so addBody() also reaches colliders on the body's own
// object.
bool isSelfOrDescendant(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Reuses the slot freed last before growing the table. A reused record still has its old contents,
// which the caller must reset, and growth can move the records, so take references only after this
// call.
template <class Rec>
uint32_t allocate(std::vector<Rec>& recs, std::vector<uint32_t>& free) {
    if (!free.empty()) {
        uint32_t id = free.back();
        free.pop_back();
        return id;
    }
    recs.emplace_back();
    return static_cast<uint32_t>(recs.size() - 1);
}

}  // namespace

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e), matrix{}, filter(matrix), recorder(collisions, colliders) {
    // All bits set means that every layer starts out colliding with every other.
    std::fill(std::begin(matrix), std::end(matrix), 0xffffffffu);
    world.SetContactFilter(&filter);
    world.SetContactListener(&recorder);
    // Nothing here applies forces (gravity, velocities and joints move the bodies), so the
    // accumulators stay zero and Box2D's pass over every body to clear them after each step
    // would change nothing.
    world.SetAutoClearForces(false);
    // Room for a busy step up front, so that steady frames never allocate.
    events.reserve(256);
    collisions.reserve(64);
    began.reserve(128);
    ended.reserve(128);
    pendingMoves.reserve(128);
    refreshed.reserve(256);
    movers.reserve(64);
    b2BodyDef def;
    // A default b2BodyDef gives a static body at the origin.
    ground = world.CreateBody(&def);
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not call into it.
    for (auto& rec : impl_->colliders)
        if (rec.collider) {
            // With world_ null, a collider destroyed later skips removeCollider() in its
            // destructor.
            rec.collider->world_ = nullptr;
            rec.collider->handle_ = -1;
        }
    for (auto& br : impl_->bodies)
        if (br.rb) {
            br.rb->world_ = nullptr;
            br.rb->handle_ = -1;
        }
}

void PhysicsWorld::step(float dt) {
    // Short of memory, Box2D's blocks came from its reserve: the world is whole, but growing it
    // further could use the reserve up, so it waits (each step failing) for the heap to recover.
    if (impl_->starved) {
        if (!box2dHeapHasRoom()) throw std::bad_alloc();
        impl_->starved = false;
    }
    impl_->step(dt);
    // Asked only after the step, so its event calls have already been delivered when this throws.
    // Later calls throw before stepping until the heap has room again.
    if (takeBox2DShortage()) {
        impl_->starved = true;
        throw std::bad_alloc();
    }
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    impl_->world.SetGravity(toB2(gravity));
    impl_->box2dTouched = true;
    // Box2D does not apply gravity to sleeping bodies, so one at rest would hang where it is if it
    // were not woken.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

namespace {

// Writes both rows, which keeps the matrix symmetric; the trigger pass looks at one side's row
// only. Turning off 2 and 5 clears bit 5 of m[2] and bit 2 of m[5].
void setPair(uint32_t* m, int a, int b, bool collide) {
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

}  // namespace

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    // Masking with 31 keeps the index and the shift in range: layer 33 means layer 1.
    setPair(impl_->matrix, a & 31, b & 31, collide);
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return ((impl_->matrix[a & 31] >> (b & 31)) & 1u) != 0;
}

LayerMask PhysicsWorld::layerCollisionMask(int layer) const {
    return {impl_->matrix[layer & 31]};
}

void PhysicsWorld::setLayerCollisionMask(int layer, LayerMask collidesWith) {
    // The other layers' rows change too. Giving layer 3 a mask of only layer 5 leaves row 3 as 32,
    // sets bit 3 in row 5 and clears it in all the other rows.
    for (int other = 0; other < 32; ++other)
        setPair(impl_->matrix, layer & 31, other, collidesWith.contains(other));
    impl_->refilterAll();
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float length,
                                                  LayerMask mask) {
    float dirLength = direction.length();
    // A zero direction cannot be normalised. The negated comparison turns away NaN as well as
    // negative lengths.
    if (dirLength == 0.f || !(length >= 0.f)) return std::nullopt;
    // Direction (3, 4) with length 10 becomes (0.6, 0.8) and ends at origin + (6, 8). As dir has
    // unit length, distances along it are world units.
    Vec2 dir = direction * (1.f / dirLength);
    Vec2 end = origin + dir * length;
    float minX = std::min(origin.x, end.x), maxX = std::max(origin.x, end.x);
    float minY = std::min(origin.y, end.y), maxY = std::max(origin.y, end.y);
    float best = std::numeric_limits<float>::infinity();
    Collider2D* hit = nullptr;
    for (const auto& e : impl_->pass.entries()) {
        // The bounds the last step took serve while the transform is unchanged since.
        if (e.transform->version() == e.seen &&
            (e.maxX < minX || e.minX > maxX || e.maxY < minY || e.minY > maxY))
            continue;
        ColliderRec& rec = impl_->colliders[e.id];
        if (!mask.contains(rec.object->layer())) continue;
        const detail::WorldBox& w = impl_->shapeOf(rec);
        // Entries that moved since the last pass skipped the bounds test above, so it is repeated
        // on the box from shapeOf().
        if (w.maxX < minX || w.minX > maxX || w.maxY < minY || w.minY > maxY) continue;
        float t;
        // Strictly less, so of two colliders at the same distance the earlier entry wins. An
        // origin inside a box gives distance 0.
        if (detail::raycast(w, origin, dir, length, t) && t < best) {
            best = t;
            hit = rec.collider;
        }
    }
    if (!hit) return std::nullopt;
    return RaycastHit2D{hit, origin + dir * best, best};
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    s.colliders = static_cast<int>(impl_->pass.entries().size());
    s.bodies = static_cast<int>(impl_->activeBodies.size());
    s.box2dBodies = impl_->box2dBodies;
    s.box2dFixtures = impl_->box2dFixtures;
    s.triggerPairs = static_cast<int>(impl_->pass.overlaps().size());
    s.box2dMoves = impl_->box2dMoves;
    // Counts only the steps in which world.Step() ran, not every call of step().
    s.box2dSteps = impl_->box2dSteps;
    return s;
}

void PhysicsWorld::addCollider(Collider2D& collider) {
    if (collider.world_) return;
    Impl& m = *impl_;
    uint32_t id = allocate(m.colliders, m.freeColliders);
    ColliderRec& rec = m.colliders[id];
    // The epoch outlives the reset. If a collider in slot 4 goes at epoch 2, the slot moves on to
    // 3, so an event still queued with epoch 2 cannot be taken for one about the slot's next
    // owner.
    uint32_t epoch = rec.epoch;
    rec = ColliderRec{};
    rec.epoch = epoch;
    rec.collider = &collider;
    rec.object = &collider.gameObject();
    rec.transform = &collider.transform();
    collider.localBox(rec.localCenter, rec.localHalf);
    rec.layer = collider.gameObject().layer();
    rec.trigger = collider.isTrigger();
    collider.world_ = this;
    collider.handle_ = static_cast<int32_t>(id);
    m.pass.add(id, rec.transform);
    // Paired with watch(-1) in removeCollider(); the two must stay balanced.
    rec.transform->watch(1);
    m.structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
    // Also covers a repeated removal, as when a collider is disabled and then destroyed: the first
    // call cleared world_.
    if (collider.world_ != this) return;
    Impl& m = *impl_;
    uint32_t id = static_cast<uint32_t>(collider.handle_);
    ColliderRec& rec = m.colliders[id];
    m.releaseFixture(rec);
    m.pass.remove(id);
    rec.transform->watch(-1);
    rec.collider = nullptr;
    // Must change before the slot is reused, since deliver() checks the epochs between component
    // calls, and those calls may remove colliders.
    ++rec.epoch;
    m.freeColliders.push_back(id);
    collider.world_ = nullptr;
    collider.handle_ = -1;
    m.structureDirty = true;  // its body may need no Box2D body any more
}

// Needs a registered collider: handle_ is used as an index, and it is -1 outside a world. The
// setters check world_ first.
void PhysicsWorld::colliderChanged(Collider2D& collider) {
    ColliderRec& rec = impl_->colliders[static_cast<size_t>(collider.handle_)];
    collider.localBox(rec.localCenter, rec.localHalf);
    rec.shapeValid = false;
    impl_->pass.forget(static_cast<uint32_t>(collider.handle_));
    rec.placeDirty = true;
    impl_->structureDirty = true;
}

Rect PhysicsWorld::colliderBounds(Collider2D& collider) {
    return impl_->shapeOf(impl_->colliders[static_cast<size_t>(collider.handle_)]).bounds();
}

void PhysicsWorld::addBody(Rigidbody2D& body) {
    if (body.world_) return;
    Impl& m = *impl_;
    uint32_t id = allocate(m.bodies, m.freeBodies);
    BodyRec& br = m.bodies[id];
    uint32_t epoch = br.epoch;
    br = BodyRec{};
    br.epoch = epoch;
    br.rb = &body;
    body.world_ = this;
    body.handle_ = static_cast<int32_t>(id);
    m.activeBodies.push_back(id);
    // Colliders on this object and below it may move with it from now on.
    for (auto& e : m.pass.entries()) {
        // Marked even where a nearer body may hold the collider; which body it moves with is
        // settled later.
        ColliderRec& rec = m.colliders[e.id];
        if (isSelfOrDescendant(rec.collider->gameObject(), body.gameObject()))
            rec.attachDirty = true;
    }
    m.structureDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody2D& body) {
    if (body.world_ != this) return;
    Impl& m = *impl_;
    uint32_t id = static_cast<uint32_t>(body.handle_);
    BodyRec& br = m.bodies[id];
    m.destroyBody(br);
    for (auto& e : m.pass.entries()) {
        ColliderRec& rec = m.colliders[e.id];
        // No collider may keep this index, because the slot can go to another body. attachDirty
        // has the collider's attachment worked out again, perhaps to a body further up.
        if (rec.body != static_cast<int32_t>(id)) continue;
        rec.body = -1;
        rec.attachDirty = true;
        rec.placeDirty = true;
    }
    std::erase(m.activeBodies, id);
    std::erase(m.movers, id);
    br.rb = nullptr;
    ++br.epoch;
    m.freeBodies.push_back(id);
    body.world_ = nullptr;
    body.handle_ = -1;
    m.structureDirty = true;
}

// Only marks the record, unlike bodyVelocityChanged(), which writes to Box2D straight away.
void PhysicsWorld::bodyChanged(Rigidbody2D& body) {
    impl_->bodies[static_cast<size_t>(body.handle_)].dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::bodyVelocityChanged(Rigidbody2D& body) {
    b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    // With no Box2D body the velocity stays in the component, where bodyVelocity() finds it. Box2D
    // ignores velocities set on static bodies.
    if (!b || b->GetType() == b2_staticBody) return;
    impl_->box2dTouched = true;
    b->SetLinearVelocity(toB2(body.velocity_));
    // Components hold degrees per second and Box2D radians: 180 becomes about 3.14.
    b->SetAngularVelocity(body.angularVelocity_ * kDegToRad);
    b->SetAwake(true);
}

Vec2 PhysicsWorld::bodyVelocity(const Rigidbody2D& body) const {
    const b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    // Box2D's figure comes first because contacts and gravity change it during a step.
    return b ? fromB2(b->GetLinearVelocity()) : body.velocity_;
}

float PhysicsWorld::bodyAngularVelocity(const Rigidbody2D& body) const {
    const b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    return b ? b->GetAngularVelocity() * kRadToDeg : body.angularVelocity_;
}

}  // namespace engine
