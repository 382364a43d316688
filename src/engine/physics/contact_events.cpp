// One step and its calls: Box2D's solid contacts recorded while it steps, the trigger pass after
// it, and the calls delivered once the world is settled.

#include <type_traits>
#include <utility>

#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using namespace detail;

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p(0.f, 0.f);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    if (n > 0)
        p *= 1.f / static_cast<float>(n);
    else
        p = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    // Sides in collider order, as trigger calls go, whatever order Box2D made the contact in.
    if (fixtureCollider(fa) > fixtureCollider(fb)) std::swap(fa, fb);
    uint32_t a = fixtureCollider(fa), b = fixtureCollider(fb);
    out_.push_back({EventKind::Collision, a, b, colliders_[a].epoch, colliders_[b].epoch, fromB2(p),
                    fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p)),
                    fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p))});
}

// Takes the entry's bounds afresh if its transform changed (or `all`); false if it was
// re-parented, which settles the structure again and leaves every entry to be refreshed.
inline bool PhysicsWorld::Impl::refreshEntry(detail::TriggerPass::Entry& e, bool all) {
    const uint32_t v = e.transform->version();
    if (!all && v == e.seen) return true;
    ColliderRec& rec = colliders[e.id];
    if (rec.object->parent() != rec.parent) {
        rec.attachDirty = true;
        flush();  // rare: settles which body it moves with, then every entry again
        return false;
    }
    e.seen = v;
    const detail::WorldBox& w = shapeOf(rec);
    e.minX = w.minX;
    e.maxX = w.maxX;
    e.minY = w.minY;
    e.maxY = w.maxY;
    e.body = rec.body;
    e.flags = static_cast<uint8_t>((rec.trigger ? detail::TriggerPass::kTrigger : 0) |
                                   (rec.body >= 0 ? detail::TriggerPass::kHasBody : 0));
    return true;
}

void PhysicsWorld::Impl::findTriggerOverlaps() {
    // Only entries whose transform changed are refreshed, unless the structure changed (a
    // flush marks them all stale). Re-parenting marks the transform changed too.
    // When code moved no collider since the last pass and the write-back moved only bodies'
    // own colliders, only the entries on bodies can have changed.
    // Every entry carries its layer and what that layer collides with: a change of either
    // refreshes them all.
    if (GameObject::layerChanges() != passLayersSeen) {
        passLayersSeen = GameObject::layerChanges();
        pass.markStale();
    }
    const bool forgotten = pass.takeForgotten();
    const std::vector<uint32_t>* onBodies = pass.bodiedEntries();
    refreshed.clear();
    // The entries refreshed are listed only when the pass may search by them; the loops come
    // in both kinds, so that a pass that never does (a few bodies) pays nothing for it.
    auto refreshChanged = [&](auto listing) {
        bool allRefreshed = false;
        bool done = false;
        if (!movedByCodeSinceTriggers && writeBackPlain && !forgotten && onBodies &&
            !pass.stale()) {
            done = true;
            for (uint32_t i : *onBodies) {
                detail::TriggerPass::Entry& e = pass.entries()[i];
                if (e.transform->version() == e.seen) continue;
                if (!refreshEntry(e, false)) {
                    done = false;
                    break;
                }
                if constexpr (decltype(listing)::value) refreshed.push_back(i);
            }
        }
        for (bool again = !done; again;) {
            const bool all = pass.takeStale();
            if (all) allRefreshed = true;
            again = false;
            for (auto& e : pass.entries()) {
                if (!all && e.transform->version() == e.seen) continue;  // the usual case, inline
                if (!refreshEntry(e, all)) {
                    again = true;
                    break;
                }
                if constexpr (decltype(listing)::value)
                    refreshed.push_back(static_cast<uint32_t>(&e - pass.entries().data()));
            }
        }
        return allRefreshed;
    };
    const bool listing = pass.searchesByMoves();
    const bool allRefreshed =
        listing ? refreshChanged(std::true_type{}) : refreshChanged(std::false_type{});
    if (allRefreshed) {
        // A layer or the matrix changes only with a refresh of every entry.
        for (auto& e : pass.entries()) {
            const int layer = colliders[e.id].object->layer();
            e.layer = static_cast<uint8_t>(layer);
            e.mask = matrix[layer];
        }
    }
    triggersSeen = Transform::watchedChanges();
    began.clear();
    ended.clear();
    pass.run(
        [this](const detail::TriggerPass::Entry& a, const detail::TriggerPass::Entry& b) {
            const ColliderRec& ra = colliders[a.id];
            const ColliderRec& rb = colliders[b.id];
            if (((matrix[ra.object->layer()] >> rb.object->layer()) & 1u) == 0) return false;
            if (!detail::overlaps(ra.shape, rb.shape)) return false;
            return !doomed(ra.collider->gameObject()) && !doomed(rb.collider->gameObject());
        },
        began, ended, allRefreshed || !listing ? nullptr : &refreshed);
    for (uint64_t k : began) {
        uint32_t a = detail::TriggerPass::first(k), b = detail::TriggerPass::second(k);
        events.push_back(
            {EventKind::TriggerEnter, a, b, colliders[a].epoch, colliders[b].epoch, {}, {}, {}});
    }
    for (uint64_t k : ended) {
        uint32_t a = detail::TriggerPass::first(k), b = detail::TriggerPass::second(k);
        // An object on its way out ends its overlaps silently.
        if (doomed(colliders[a].collider->gameObject()) ||
            doomed(colliders[b].collider->gameObject()))
            continue;
        events.push_back(
            {EventKind::TriggerExit, a, b, colliders[a].epoch, colliders[b].epoch, {}, {}, {}});
    }
}

// Calls every component of both objects; stops as soon as either collider is gone.
void PhysicsWorld::Impl::deliver(const ContactEvent& ev) {
    for (int side = 0; side < 2; ++side) {
        uint32_t self = side == 0 ? ev.a : ev.b;
        uint32_t other = side == 0 ? ev.b : ev.a;
        if (!live(ev.a, ev.epochA) || !live(ev.b, ev.epochB)) return;
        GameObject& obj = colliders[self].collider->gameObject();
        for (size_t k = 0; k < obj.components().size(); ++k) {
            if (!live(ev.a, ev.epochA) || !live(ev.b, ev.epochB)) return;
            Component* c = obj.components()[k].get();
            Collider2D& otherCollider = *colliders[other].collider;
            switch (ev.kind) {
                case EventKind::TriggerEnter:
                    engine.safeCall(c, "onTriggerEnter", [&] { c->onTriggerEnter(otherCollider); });
                    break;
                case EventKind::TriggerExit:
                    engine.safeCall(c, "onTriggerExit", [&] { c->onTriggerExit(otherCollider); });
                    break;
                case EventKind::Collision: {
                    Vec2 mine = side == 0 ? ev.velocityA : ev.velocityB;
                    Vec2 theirs = side == 0 ? ev.velocityB : ev.velocityA;
                    Collision2D col{&otherCollider, &otherCollider.gameObject(), ev.point,
                                    theirs - mine};
                    engine.safeCall(c, "onCollisionEnter", [&] { c->onCollisionEnter(col); });
                    break;
                }
            }
        }
    }
}

// Code moves in, one Box2D step, motion out, trigger pass, then the calls: trigger entries and
// exits in pair order, then the collisions in the order Box2D found them.
void PhysicsWorld::Impl::step(float dt) {
    if (pass.entries().empty() && activeBodies.empty()) return;
    ++stepCount;
    syncToBox2D();
    collisions.clear();
    // With no body awake and nothing changed, a Box2D step would change nothing.
    if (box2dHasWork()) {
        world.Step(dt, kVelocityIterations, kPositionIterations);
        box2dTouched = false;
        ++box2dSteps;
    }
    syncFromBox2D(dt);
    events.clear();
    findTriggerOverlaps();
    events.insert(events.end(), collisions.begin(), collisions.end());
    for (size_t i = 0; i < events.size(); ++i) deliver(events[i]);
}

}  // namespace engine
