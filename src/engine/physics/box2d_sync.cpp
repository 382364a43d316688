// How the records reach Box2D: bodies, fixtures and joints made, changed and dropped, code moves
// carried in before each step and simulated motion written back after it.

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"

namespace engine {

using namespace detail;

namespace {

Frame frameOf(const Transform& t) {
    Vec3 p = worldPosition(t);
    return {{p.x, p.y}, t.rotationZ() * kDegToRad};
}

Placement place(const detail::WorldBox& w, const Frame& f) {
    float c = std::cos(f.angle), s = std::sin(f.angle);
    auto toLocal = [&](Vec2 d) { return Vec2{c * d.x + s * d.y, -s * d.x + c * d.y}; };
    return {toLocal(w.center - f.p), toLocal(w.u), toLocal(w.v)};
}

// The in-plane part of a transform's world matrix.
void inPlane(const Transform& t, float out[4]) {
    const Affine& m = t.worldMatrix();
    out[0] = m.m[0][0];
    out[1] = m.m[0][1];
    out[2] = m.m[1][0];
    out[3] = m.m[1][1];
}

bool sameInPlane(const float a[4], const float b[4]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// How far a dynamic body's broadphase box can reach past its shapes before Box2D looks at it
// again: the fattening of both boxes (up to five extensions each before Box2D shrinks one) and
// four steps of its motion ahead, with room to spare.
float reachOf(const b2Body& b, float halfDiagonal, float dt) {
    const float speed =
        b.GetLinearVelocity().Length() + std::fabs(b.GetAngularVelocity()) * halfDiagonal;
    return 10.f * b2_aabbExtension + 8.f * speed * dt;
}

bool boxesMeet(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

Vec2 withMinLength(Vec2 a, Vec2 other) {
    float len = a.length();
    if (len >= kMinHalfSide) return a;
    if (len > 0.f) return a * (kMinHalfSide / len);
    float ol = other.length();
    return ol > 0.f ? Vec2{-other.y, other.x} * (kMinHalfSide / ol) : Vec2{kMinHalfSide, 0.f};
}

void makePolygon(b2PolygonShape& shape, Placement p) {
    // Degenerate boxes (zero size or scale) still get a valid, tiny polygon.
    p.u = withMinLength(p.u, p.v);
    p.v = withMinLength(p.v, p.u);
    if (std::fabs(p.u.x * p.v.y - p.u.y * p.v.x) < kMinHalfSide * kMinHalfSide)
        p.v = Vec2{-p.u.y, p.u.x} * (kMinHalfSide / p.u.length());
    b2Vec2 pts[4] = {toB2(p.center - p.u - p.v), toB2(p.center + p.u - p.v),
                     toB2(p.center + p.u + p.v), toB2(p.center - p.u + p.v)};
    shape.Set(pts, 4);
}

}  // namespace

void PhysicsWorld::Impl::releaseFixture(ColliderRec& rec) {
    if (!rec.fixture) return;
    box2dTouched = true;
    if (rec.ownBody) {
        world.DestroyBody(rec.ownBody);
        rec.ownBody = nullptr;
        --box2dBodies;
    } else {
        uintptr_t owner = rec.fixtureBody->GetUserData().pointer;
        rec.fixtureBody->DestroyFixture(rec.fixture);
        if (owner) bodies[owner - 1].massDirty = true;
    }
    dropFixture(rec);
}

// Forgets a fixture that Box2D has destroyed (or is about to).
void PhysicsWorld::Impl::dropFixture(ColliderRec& rec) {
    const auto id = static_cast<uint32_t>(&rec - colliders.data());
    rec.fixture = nullptr;
    rec.fixtureBody = nullptr;
    --box2dFixtures;
    std::erase(solids, id);
    if (rec.movePending) {
        rec.movePending = false;
        std::erase(pendingMoves, id);
    }
}

void PhysicsWorld::Impl::placeFixture(uint32_t id) {
    ColliderRec& rec = colliders[id];
    const detail::WorldBox& w = shapeOf(rec);
    b2Body* host;
    Frame frame;
    if (rec.body >= 0) {
        BodyRec& br = bodies[static_cast<size_t>(rec.body)];
        host = br.body;
        frame = frameOf(br.rb->transform());
        br.massDirty = true;
    } else {
        frame = frameOf(rec.collider->transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(frame.p);
        def.angle = frame.angle;
        rec.ownBody = host = world.CreateBody(&def);
        rec.handed = frame;
        ++box2dBodies;
    }
    box2dTouched = true;
    rec.placement = place(w, frame);
    inPlane(*rec.transform, rec.linSeen);
    rec.angleSeen = frame.angle;
    rec.fixtureVersion = rec.transform->version();
    rec.scaleSeen = rec.transform->localScale();
    b2PolygonShape shape;
    makePolygon(shape, rec.placement);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.f;
    fd.friction = kFriction;
    rec.layer = rec.object->layer();  // it may have changed since it was registered
    fd.userData.pointer = packFixture(id, rec.layer);
    rec.fixture = host->CreateFixture(&fd);
    rec.fixtureBody = host;
    ++box2dFixtures;
    solids.push_back(id);
}

void PhysicsWorld::Impl::createBody(uint32_t id) {
    BodyRec& br = bodies[id];
    Rigidbody2D& rb = *br.rb;
    Frame f = frameOf(rb.transform());
    b2BodyDef def;
    def.type = toB2(rb.type_);
    def.position = toB2(f.p);
    def.angle = f.angle;
    if (rb.type_ != BodyType::Static) {
        def.linearVelocity = toB2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    }
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = hasAll(rb.constraints_, Constraints::FreezeRotation);
    def.userData.pointer = uintptr_t{id} + 1;
    br.body = world.CreateBody(&def);
    ++box2dBodies;
    box2dTouched = true;
    br.version = rb.transform().version();
    br.lastPos = f.p;
    br.lastAngle = f.angle;
    br.joint = nullptr;
    br.jointFor = 0;
    br.dirty = true;
    br.massDirty = true;
}

void PhysicsWorld::Impl::destroyBody(BodyRec& br) {
    if (!br.body) return;
    Rigidbody2D& rb = *br.rb;
    if (rb.type_ != BodyType::Static) {
        rb.velocity_ = fromB2(br.body->GetLinearVelocity());
        rb.angularVelocity_ = br.body->GetAngularVelocity() * kRadToDeg;
    }
    for (auto& e : pass.entries()) {
        ColliderRec& rec = colliders[e.id];
        if (rec.fixtureBody != br.body) continue;
        dropFixture(rec);
        rec.placeDirty = true;
    }
    box2dTouched = true;
    world.DestroyBody(br.body);  // its joint goes with it
    --box2dBodies;
    br.body = nullptr;
    br.joint = nullptr;
    br.jointFor = 0;
}

void PhysicsWorld::Impl::rebuildJoint(BodyRec& br) {
    box2dTouched = true;
    if (br.joint) world.DestroyJoint(br.joint);
    br.joint = nullptr;
    uint8_t bits = br.rb->type_ == BodyType::Dynamic
                       ? static_cast<uint8_t>(br.rb->constraints_ & Constraints::FreezePosition)
                       : 0;
    br.jointFor = bits;
    if (!bits) return;
    b2Vec2 anchor = br.body->GetPosition();
    if (bits == static_cast<uint8_t>(Constraints::FreezePosition)) {
        b2RevoluteJointDef jd;
        jd.Initialize(ground, br.body, anchor);
        br.joint = world.CreateJoint(&jd);
    } else {
        // A wheel joint without a spring: free along its axis, free to turn.
        b2WheelJointDef jd;
        b2Vec2 axis = bits == static_cast<uint8_t>(Constraints::FreezePositionX) ? b2Vec2(0.f, 1.f)
                                                                                 : b2Vec2(1.f, 0.f);
        jd.Initialize(ground, br.body, anchor, axis);
        jd.stiffness = 0.f;
        jd.damping = 0.f;
        br.joint = world.CreateJoint(&jd);
    }
}

void PhysicsWorld::Impl::applySettings(BodyRec& br) {
    Rigidbody2D& rb = *br.rb;
    b2Body* b = br.body;
    if (b->GetType() != toB2(rb.type_)) {
        b->SetType(toB2(rb.type_));
        if (rb.type_ != BodyType::Static) {
            b->SetLinearVelocity(toB2(rb.velocity_));
            b->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
        }
        b->SetAwake(true);
    }
    b->SetGravityScale(rb.gravityScale_);
    bool fixed = hasAll(rb.constraints_, Constraints::FreezeRotation);
    if (b->IsFixedRotation() != fixed) b->SetFixedRotation(fixed);
    uint8_t bits = rb.type_ == BodyType::Dynamic
                       ? static_cast<uint8_t>(rb.constraints_ & Constraints::FreezePosition)
                       : 0;
    if (bits != br.jointFor) rebuildJoint(br);
    br.massDirty = true;
}

void PhysicsWorld::Impl::applyMass(BodyRec& br) {
    b2Body* b = br.body;
    if (b->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the inertia; the mass is the one the component asks for.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0.f) md.I *= br.rb->mass_ / md.mass;
    md.mass = br.rb->mass_;
    b->SetMassData(&md);
}

// Settles what Box2D holds after registrations, attachments or settings changed.
void PhysicsWorld::Impl::flush() {
    structureDirty = false;
    box2dTouched = true;
    pass.markStale();  // bodies and trigger flags may change below
    auto& entries = pass.entries();
    for (auto& e : entries) {
        ColliderRec& rec = colliders[e.id];
        if (rec.attachDirty) {
            rec.attachDirty = false;
            rec.parent = rec.collider->gameObject().parent();
            int32_t body = findBody(*rec.collider);
            if (body != rec.body) {
                releaseFixture(rec);
                rec.body = body;
                rec.placeDirty = true;
            }
        }
        if (rec.trigger != rec.collider->isTrigger()) {
            rec.trigger = rec.collider->isTrigger();
            rec.placeDirty = true;
        }
    }
    for (uint32_t id : activeBodies) bodies[id].solid = 0;
    for (auto& e : entries) {
        const ColliderRec& rec = colliders[e.id];
        if (!rec.trigger && rec.body >= 0) ++bodies[static_cast<size_t>(rec.body)].solid;
    }
    for (uint32_t id : activeBodies) {
        BodyRec& br = bodies[id];
        bool need = br.rb->type_ == BodyType::Dynamic || br.solid > 0;
        if (need && !br.body) createBody(id);
        if (!need && br.body) destroyBody(br);
        if (br.body && br.dirty) applySettings(br);
        br.dirty = false;
    }
    // Only these can move by themselves: the write-back after a step looks at nothing else.
    movers.clear();
    for (uint32_t id : activeBodies)
        if (bodies[id].rb->type_ != BodyType::Static) movers.push_back(id);
    for (auto& e : entries) {
        ColliderRec& rec = colliders[e.id];
        bool solid = !rec.trigger;
        if (!rec.placeDirty && (!solid || rec.fixture)) continue;
        releaseFixture(rec);
        if (solid) placeFixture(e.id);
        rec.placeDirty = false;
    }
    applyMasses();
}

void PhysicsWorld::Impl::applyMasses() {
    for (uint32_t id : activeBodies) {
        BodyRec& br = bodies[id];
        if (br.massDirty && br.body) applyMass(br);
        br.massDirty = false;
    }
}

void PhysicsWorld::Impl::refilterAll() {
    box2dTouched = true;
    pass.markStale();  // the entries carry their layers' rows
    for (uint32_t id : solids) colliders[id].fixture->Refilter();
}

void PhysicsWorld::Impl::wakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

// A solid collider whose transform changed: its own static body is due to follow, and if its
// size, scale or place on its body changed it is marked to get a new shape. True if so.
bool PhysicsWorld::Impl::followTransform(uint32_t id) {
    ColliderRec& rec = colliders[id];
    const Transform& t = *rec.transform;
    rec.fixtureVersion = t.version();
    rec.movedAt = stepCount;
    const bool ownFrame =
        rec.body < 0 || &bodies[static_cast<size_t>(rec.body)].rb->gameObject() == &t.gameObject();
    const bool root = t.parent() == nullptr;
    // Below a parent the world matrix is taken once, for the frame and the in-plane part both
    // (a pipe under a gliding pair changes it every step).
    const Affine* world = root ? nullptr : &t.worldMatrix();
    auto frameHere = [&] {
        return world ? Frame{{world->t.x, world->t.y}, t.rotationZ() * kDegToRad} : frameOf(t);
    };
    Frame own;
    bool haveOwn = false;
    if (rec.ownBody) {
        own = frameHere();
        haveOwn = true;
        rec.target = own;
        if (!(own == rec.handed) && !rec.movePending) {
            rec.movePending = true;
            pendingMoves.push_back(id);
        }
    }
    // A root turned in-plane that is its own frame: only its scale can change its shape.
    Vec3 e = t.localEulerAngles();
    if (ownFrame && root && e.x == 0.f && e.y == 0.f && t.localScale() == rec.scaleSeen)
        return false;
    // In its own frame the shape depends only on the in-plane part of the world matrix and the
    // frame's turn: a child carried along by a moving parent keeps its shape.
    float lin[4];
    if (ownFrame) {
        if (!haveOwn) own = frameHere();
        inPlane(t, lin);
        if (own.angle == rec.angleSeen && sameInPlane(lin, rec.linSeen)) return false;
    }
    const detail::WorldBox& w = shapeOf(rec);
    Frame frame = ownFrame ? own : frameOf(bodies[static_cast<size_t>(rec.body)].rb->transform());
    if (place(w, frame).near(rec.placement)) {
        if (ownFrame) {
            std::copy(lin, lin + 4, rec.linSeen);
            rec.angleSeen = own.angle;
        }
        return false;
    }
    rec.placeDirty = true;
    return true;
}

void PhysicsWorld::Impl::moveOwnBody(ColliderRec& rec) {
    rec.ownBody->SetTransform(toB2(rec.target.p), rec.target.angle);
    rec.handed = rec.target;
    rec.movePending = false;
    ++box2dMoves;
    box2dTouched = true;
    wakeTouching(rec.ownBody);
}

// Static bodies meet only dynamic ones, so a lone solid collider's own body may lag behind its
// transform while no dynamic body is near either place: Box2D then finds the same contacts,
// and a course that code moves on every step (pipes gliding) costs nothing. One that stopped
// moving is handed over at once, so a collider placed once (recycled) costs one move.
void PhysicsWorld::Impl::handOverMoves() {
    constexpr size_t kMaxDynamic = 8;  // beyond that, every move is handed over at once
    b2AABB near[kMaxDynamic];
    size_t nearCount = 0;
    bool all = false;
    for (uint32_t id : activeBodies) {
        const b2Body* b = bodies[id].body;
        if (!b || b->GetType() != b2_dynamicBody || !b->GetFixtureList()) continue;
        if (nearCount == kMaxDynamic) {
            all = true;
            break;
        }
        b2AABB box = b->GetFixtureList()->GetAABB(0);
        for (const b2Fixture* f = b->GetFixtureList()->GetNext(); f; f = f->GetNext())
            box.Combine(f->GetAABB(0));
        const float reach =
            reachOf(*b, 0.5f * (box.upperBound - box.lowerBound).Length(), Engine::kFixedStep);
        box.lowerBound -= b2Vec2(reach, reach);
        box.upperBound += b2Vec2(reach, reach);
        near[nearCount++] = box;
    }
    size_t kept = 0;
    for (uint32_t id : pendingMoves) {
        ColliderRec& rec = colliders[id];
        if (rec.target == rec.handed) {
            rec.movePending = false;
            continue;
        }
        bool due = all || rec.movedAt != stepCount;
        if (!due) {
            const Rect r = shapeOf(rec).bounds();
            const b2AABB now{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
            const b2AABB& was = rec.fixture->GetAABB(0);
            for (size_t i = 0; i < nearCount && !due; ++i)
                due = boxesMeet(near[i], now) || boxesMeet(near[i], was);
        }
        if (due)
            moveOwnBody(rec);
        else
            pendingMoves[kept++] = id;
    }
    pendingMoves.resize(kept);
}

bool PhysicsWorld::Impl::box2dHasWork() const {
    if (box2dTouched) return true;
    for (uint32_t id : activeBodies) {
        const b2Body* b = bodies[id].body;
        if (b && b->GetType() != b2_staticBody && b->IsAwake()) return true;
    }
    return false;
}

// Code moves and changes reach Box2D before it steps: bodies whose transform changed since it
// was last written or seen move there, and so do solid colliders without a body.
// Solid colliders whose transform changed since their fixture was placed follow it.
void PhysicsWorld::Impl::scanSolids(bool layersChanged) {
    for (uint32_t id : solids) {
        ColliderRec& rec = colliders[id];
        if (layersChanged && rec.object->layer() != rec.layer) {
            rec.layer = rec.object->layer();
            rec.fixture->GetUserData().pointer = packFixture(id, rec.layer);
            rec.fixture->Refilter();
            box2dTouched = true;
        }
        const uint32_t v = rec.transform->version();
        if (v == rec.fixtureVersion) continue;
        // Its own body's simulated motion, written back after the last step: nothing new.
        if (rec.body >= 0) {
            const BodyRec& br = bodies[static_cast<size_t>(rec.body)];
            if (br.version == v && &br.rb->transform() == rec.transform) {
                rec.fixtureVersion = v;
                continue;
            }
        }
        // Re-parenting marks the transform changed, so it is only looked for here.
        if (rec.object->parent() != rec.parent) {
            rec.attachDirty = true;  // re-parented: it may move with another body now
            structureDirty = true;
            continue;
        }
        if (followTransform(id)) structureDirty = true;
    }
}

void PhysicsWorld::Impl::syncToBox2D() {
    // Layers change rarely; look at them only when one has.
    const bool layersChanged = GameObject::layerChanges() != layerChangesSeen;
    layerChangesSeen = GameObject::layerChanges();
    // Triggers are checked for the same changes just before the trigger pass.
    const uint32_t moves = Transform::watchedChanges();
    if (layersChanged || moves != solidsSeen) scanSolids(layersChanged);
    solidsSeen = moves;
    if (structureDirty) flush();

    for (uint32_t id : activeBodies) {
        BodyRec& br = bodies[id];
        if (!br.body) continue;
        const Transform& t = br.rb->transform();
        if (t.version() == br.version) continue;
        br.version = t.version();
        Frame f = frameOf(t);
        br.lastPos = f.p;
        br.lastAngle = f.angle;
        // Marked changed but where Box2D has it already: nothing to hand over.
        if (f.p == fromB2(br.body->GetPosition()) && f.angle == br.body->GetAngle()) continue;
        br.body->SetTransform(toB2(f.p), f.angle);
        ++box2dMoves;
        box2dTouched = true;
        if (br.body->GetType() == b2_dynamicBody)
            br.body->SetAwake(true);
        else
            wakeTouching(br.body);
        if (br.joint) rebuildJoint(br);  // the frozen axes hold at the new place
    }
    if (!pendingMoves.empty()) handOverMoves();
}

namespace {

// True if a collider sits on an object below `o` (carried along by its body's write-back).
bool watchedBelow(const GameObject& o) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& c = *o.child(i);
        if (c.transform().watched() || watchedBelow(c)) return true;
    }
    return false;
}

}  // namespace

// Bodies that moved write their placement back to their transforms.
void PhysicsWorld::Impl::syncFromBox2D(float dt) {
    const uint32_t before = Transform::watchedChanges();
    movedByCodeSinceTriggers = before != triggersSeen;
    bool plain = true;
    for (uint32_t id : movers) {
        BodyRec& br = bodies[id];
        Rigidbody2D& rb = *br.rb;
        Transform& t = rb.transform();
        if (!br.body) {
            plain = false;
            // Kinematic bodies outside Box2D move by their velocity here.
            if (rb.type_ != BodyType::Kinematic) continue;
            if (rb.velocity_ != Vec2{}) {
                Vec3 p = worldPosition(t);
                t.setPosition({p.x + rb.velocity_.x * dt, p.y + rb.velocity_.y * dt, p.z});
            }
            if (rb.angularVelocity_ != 0.f) {
                Vec3 e = t.eulerAngles();
                e.z += rb.angularVelocity_ * dt;
                t.setEulerAngles(e);
            }
            continue;
        }
        if (br.body->GetType() == b2_staticBody || !br.body->IsAwake()) continue;
        Vec2 p = fromB2(br.body->GetPosition());
        float a = br.body->GetAngle();
        bool moved = p != br.lastPos;
        bool turned = a != br.lastAngle && !hasAll(rb.constraints_, Constraints::FreezeRotation);
        if (!moved && !turned) continue;
        if (plain && watchedBelow(t.gameObject())) plain = false;
        if (moved) t.setPosition({p.x, p.y, worldPosition(t).z});
        if (turned) {
            Vec3 e = t.eulerAngles();
            e.z = a * kRadToDeg;
            t.setEulerAngles(e);
        }
        br.lastPos = p;
        br.lastAngle = a;
        br.version = t.version();
    }
    writeBackPlain = plain;
    // Only the bodies' own colliders moved, each written back as its body's version: the solid
    // loop would find nothing to do for them.
    if (plain && before == solidsSeen) solidsSeen = Transform::watchedChanges();
}

}  // namespace engine
