#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_pass.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr float kFriction = 0.4f;
// Box2D welds polygon points closer than half a slop; keep every side well above that.
constexpr float kMinHalfSide = b2_linearSlop;
constexpr float kPlacementEpsilon = 1e-5f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }


b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// A fixture's user data: collider id + 1 above five bits of layer, so the contact filter needs
// nothing but the fixtures.
uintptr_t packFixture(uint32_t id, int layer) { return ((uintptr_t{id} + 1) << 5) | uintptr_t(layer & 31); }
uint32_t fixtureCollider(b2Fixture* f) { return static_cast<uint32_t>((f->GetUserData().pointer >> 5) - 1); }
int fixtureLayer(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer & 31); }

// World position without refreshing a root's matrix cache.
Vec3 worldPosition(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }

// True when the object or one of its ancestors is about to be destroyed: it takes part in nothing.
bool doomed(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

bool isSelfOrDescendant(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A box placed in a body's frame.
struct Placement {
    Vec2 center, u, v;
    bool near(const Placement& o) const {
        auto close = [](Vec2 a, Vec2 b) {
            return std::fabs(a.x - b.x) <= kPlacementEpsilon && std::fabs(a.y - b.y) <= kPlacementEpsilon;
        };
        return close(center, o.center) && close(u, o.u) && close(v, o.v);
    }
};

// A frame: position and in-plane turn.
struct Frame {
    Vec2 p;
    float angle = 0.f;  // radians
};

Frame frameOf(const Transform& t) {
    Vec3 p = worldPosition(t);
    return {{p.x, p.y}, t.rotationZ() * kDegToRad};
}

Placement place(const detail::WorldBox& w, const Frame& f) {
    float c = std::cos(f.angle), s = std::sin(f.angle);
    auto toLocal = [&](Vec2 d) { return Vec2{c * d.x + s * d.y, -s * d.x + c * d.y}; };
    return {toLocal(w.center - f.p), toLocal(w.u), toLocal(w.v)};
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
    if (std::fabs(p.u.x * p.v.y - p.u.y * p.v.x) < kMinHalfSide * kMinHalfSide) p.v = Vec2{-p.u.y, p.u.x} * (kMinHalfSide / p.u.length());
    b2Vec2 pts[4] = {toB2(p.center - p.u - p.v), toB2(p.center + p.u - p.v), toB2(p.center + p.u + p.v),
                     toB2(p.center - p.u + p.v)};
    shape.Set(pts, 4);
}

enum class EventKind : uint8_t { TriggerEnter, TriggerExit, Collision };

struct ContactEvent {
    EventKind kind;
    uint32_t a, b;
    uint32_t epochA, epochB;
    Vec2 point;
    Vec2 velocityA, velocityB;
};

struct ColliderRec {
    Collider2D* collider = nullptr;
    uint32_t epoch = 0;          // grows when the slot is freed, so stale events are caught
    int32_t body = -1;           // BodyRec it moves with
    GameObject* parent = nullptr;  // seen at the last attachment, to notice re-parenting
    int layer = 0;
    bool trigger = false;        // as placed in Box2D
    bool attachDirty = true;
    bool placeDirty = true;
    bool shapeValid = false;
    uint32_t shapeVersion = 0;
    detail::WorldBox shape;
    b2Fixture* fixture = nullptr;  // solid colliders only
    b2Body* fixtureBody = nullptr;
    b2Body* ownBody = nullptr;     // the static body of a solid collider without a Rigidbody2D
    uint32_t fixtureVersion = 0;
    Placement placement;
};

struct BodyRec {
    Rigidbody2D* rb = nullptr;
    uint32_t epoch = 0;
    b2Body* body = nullptr;  // null while it needs none (a static or kinematic body with only triggers)
    b2Joint* joint = nullptr;
    uint8_t jointFor = 0;    // the frozen position bits the joint holds
    bool dirty = true;
    bool massDirty = true;
    int solid = 0;
    uint32_t version = 0;
    Vec2 lastPos;
    float lastAngle = 0.f;
};

class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const uint32_t* matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return ((matrix_[fixtureLayer(a)] >> fixtureLayer(b)) & 1u) != 0;
    }

private:
    const uint32_t* matrix_;
};

// Box2D calls this inside Step, so it only records.
class ContactRecorder : public b2ContactListener {
public:
    ContactRecorder(std::vector<ContactEvent>& out, const std::vector<ColliderRec>& colliders)
        : out_(out), colliders_(colliders) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0.f, 0.f);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        if (n > 0) p *= 1.f / static_cast<float>(n);
        else p = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
        // Sides in collider order, as trigger calls go, whatever order Box2D made the contact in.
        if (fixtureCollider(fa) > fixtureCollider(fb)) std::swap(fa, fb);
        uint32_t a = fixtureCollider(fa), b = fixtureCollider(fb);
        out_.push_back({EventKind::Collision, a, b, colliders_[a].epoch, colliders_[b].epoch, fromB2(p),
                        fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p)),
                        fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p))});
    }

private:
    std::vector<ContactEvent>& out_;
    const std::vector<ColliderRec>& colliders_;
};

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

// --- state --------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e), matrix{}, filter(matrix), recorder(collisions, colliders) {
        std::fill(std::begin(matrix), std::end(matrix), 0xffffffffu);
        world.SetContactFilter(&filter);
        world.SetContactListener(&recorder);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    Engine& engine;
    uint32_t matrix[32];
    std::vector<ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<uint32_t> activeBodies;
    detail::TriggerPass pass;
    std::vector<uint64_t> began, ended;
    std::vector<ContactEvent> collisions;  // filled by Box2D during Step
    std::vector<ContactEvent> events;      // the calls of one step, in order
    bool structureDirty = false;
    int box2dBodies = 0;
    int box2dFixtures = 0;

    b2World world{b2Vec2(0.f, -9.81f)};
    b2Body* ground = nullptr;  // anchor of the joints that freeze axes
    LayerFilter filter;
    ContactRecorder recorder;

    // --- shapes ---
    const detail::WorldBox& shapeOf(ColliderRec& rec) {
        uint32_t v = rec.collider->transform().version();
        if (!rec.shapeValid || rec.shapeVersion != v) {
            rec.shape = detail::worldBox(*rec.collider);
            rec.shapeVersion = v;
            rec.shapeValid = true;
        }
        return rec.shape;
    }

    bool live(uint32_t id, uint32_t epoch) const {
        const ColliderRec& r = colliders[id];
        return r.collider && r.epoch == epoch && !doomed(r.collider->gameObject());
    }

    int32_t findBody(const Collider2D& c) const {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->world_) return rb->handle_;
        return -1;
    }

    // --- Box2D presence ---
    void releaseFixture(ColliderRec& rec) {
        if (!rec.fixture) return;
        if (rec.ownBody) {
            world.DestroyBody(rec.ownBody);
            rec.ownBody = nullptr;
            --box2dBodies;
        } else {
            uintptr_t owner = rec.fixtureBody->GetUserData().pointer;
            rec.fixtureBody->DestroyFixture(rec.fixture);
            if (owner) bodies[owner - 1].massDirty = true;
        }
        rec.fixture = nullptr;
        rec.fixtureBody = nullptr;
        --box2dFixtures;
    }

    void placeFixture(uint32_t id) {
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
            ++box2dBodies;
        }
        rec.placement = place(w, frame);
        rec.fixtureVersion = rec.collider->transform().version();
        b2PolygonShape shape;
        makePolygon(shape, rec.placement);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.f;
        fd.friction = kFriction;
        fd.userData.pointer = packFixture(id, rec.layer);
        rec.fixture = host->CreateFixture(&fd);
        rec.fixtureBody = host;
        ++box2dFixtures;
    }

    void createBody(uint32_t id) {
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
        br.version = rb.transform().version();
        br.lastPos = f.p;
        br.lastAngle = f.angle;
        br.joint = nullptr;
        br.jointFor = 0;
        br.dirty = true;
        br.massDirty = true;
    }

    void destroyBody(BodyRec& br) {
        if (!br.body) return;
        Rigidbody2D& rb = *br.rb;
        if (rb.type_ != BodyType::Static) {
            rb.velocity_ = fromB2(br.body->GetLinearVelocity());
            rb.angularVelocity_ = br.body->GetAngularVelocity() * kRadToDeg;
        }
        for (auto& e : pass.entries()) {
            ColliderRec& rec = colliders[e.id];
            if (rec.fixtureBody != br.body) continue;
            rec.fixture = nullptr;
            rec.fixtureBody = nullptr;
            rec.placeDirty = true;
            --box2dFixtures;
        }
        world.DestroyBody(br.body);  // its joint goes with it
        --box2dBodies;
        br.body = nullptr;
        br.joint = nullptr;
        br.jointFor = 0;
    }

    void rebuildJoint(BodyRec& br) {
        if (br.joint) world.DestroyJoint(br.joint);
        br.joint = nullptr;
        uint8_t bits = br.rb->type_ == BodyType::Dynamic ? static_cast<uint8_t>(br.rb->constraints_ & Constraints::FreezePosition) : 0;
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
            b2Vec2 axis = bits == static_cast<uint8_t>(Constraints::FreezePositionX) ? b2Vec2(0.f, 1.f) : b2Vec2(1.f, 0.f);
            jd.Initialize(ground, br.body, anchor, axis);
            jd.stiffness = 0.f;
            jd.damping = 0.f;
            br.joint = world.CreateJoint(&jd);
        }
    }

    void applySettings(BodyRec& br) {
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
        uint8_t bits = rb.type_ == BodyType::Dynamic ? static_cast<uint8_t>(rb.constraints_ & Constraints::FreezePosition) : 0;
        if (bits != br.jointFor) rebuildJoint(br);
        br.massDirty = true;
    }

    void applyMass(BodyRec& br) {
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
    void flush() {
        structureDirty = false;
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

    void applyMasses() {
        for (uint32_t id : activeBodies) {
            BodyRec& br = bodies[id];
            if (br.massDirty && br.body) applyMass(br);
            br.massDirty = false;
        }
    }

    static void wakeTouching(b2Body* b) {
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }

    // Code moves reach Box2D: bodies whose transform changed since it was last written or seen.
    void syncToBox2D() {
        for (auto& e : pass.entries()) {
            ColliderRec& rec = colliders[e.id];
            const GameObject& o = rec.collider->gameObject();
            if (o.parent() != rec.parent) {
                rec.attachDirty = true;
                structureDirty = true;
            }
            if (o.layer() != rec.layer) {
                rec.layer = o.layer();
                if (rec.fixture) {
                    rec.fixture->GetUserData().pointer = packFixture(e.id, rec.layer);
                    rec.fixture->Refilter();
                }
            }
        }
        if (structureDirty) flush();

        for (uint32_t id : activeBodies) {
            BodyRec& br = bodies[id];
            if (!br.body) continue;
            const Transform& t = br.rb->transform();
            if (t.version() == br.version) continue;
            br.version = t.version();
            Frame f = frameOf(t);
            br.body->SetTransform(toB2(f.p), f.angle);
            br.lastPos = f.p;
            br.lastAngle = f.angle;
            if (br.body->GetType() == b2_dynamicBody) br.body->SetAwake(true);
            else wakeTouching(br.body);
            if (br.joint) rebuildJoint(br);  // the frozen axes hold at the new place
        }

        bool massChanged = false;
        for (auto& e : pass.entries()) {
            ColliderRec& rec = colliders[e.id];
            if (!rec.fixture) continue;
            const Transform& t = rec.collider->transform();
            if (t.version() == rec.fixtureVersion) continue;
            rec.fixtureVersion = t.version();
            const detail::WorldBox& w = shapeOf(rec);
            Frame frame = rec.body >= 0 ? frameOf(bodies[static_cast<size_t>(rec.body)].rb->transform()) : frameOf(t);
            if (rec.ownBody) {
                rec.ownBody->SetTransform(toB2(frame.p), frame.angle);
                wakeTouching(rec.ownBody);
            }
            if (place(w, frame).near(rec.placement)) continue;
            // Its size, scale or place on the body changed: a new shape.
            releaseFixture(rec);
            placeFixture(e.id);
            massChanged = true;
        }
        if (massChanged) applyMasses();
    }

    // Bodies that moved write their placement back to their transforms.
    void syncFromBox2D(float dt) {
        for (uint32_t id : activeBodies) {
            BodyRec& br = bodies[id];
            Rigidbody2D& rb = *br.rb;
            Transform& t = rb.transform();
            if (!br.body) {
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
    }

    void findTriggerOverlaps() {
        for (auto& e : pass.entries()) {
            ColliderRec& rec = colliders[e.id];
            const detail::WorldBox& w = shapeOf(rec);
            e.minX = w.minX;
            e.maxX = w.maxX;
            e.minY = w.minY;
            e.maxY = w.maxY;
            e.body = rec.body;
            e.layer = static_cast<uint8_t>(rec.layer);
            e.flags = static_cast<uint8_t>((rec.trigger ? detail::TriggerPass::kTrigger : 0) |
                                           (rec.body >= 0 ? detail::TriggerPass::kHasBody : 0));
        }
        began.clear();
        ended.clear();
        pass.run(
            [this](const detail::TriggerPass::Entry& a, const detail::TriggerPass::Entry& b) {
                if (((matrix[a.layer] >> b.layer) & 1u) == 0) return false;
                const ColliderRec& ra = colliders[a.id];
                const ColliderRec& rb = colliders[b.id];
                if (!detail::overlaps(ra.shape, rb.shape)) return false;
                return !doomed(ra.collider->gameObject()) && !doomed(rb.collider->gameObject());
            },
            began, ended);
        for (uint64_t k : began) {
            uint32_t a = detail::TriggerPass::first(k), b = detail::TriggerPass::second(k);
            events.push_back({EventKind::TriggerEnter, a, b, colliders[a].epoch, colliders[b].epoch, {}, {}, {}});
        }
        for (uint64_t k : ended) {
            uint32_t a = detail::TriggerPass::first(k), b = detail::TriggerPass::second(k);
            // An object on its way out ends its overlaps silently.
            if (doomed(colliders[a].collider->gameObject()) || doomed(colliders[b].collider->gameObject())) continue;
            events.push_back({EventKind::TriggerExit, a, b, colliders[a].epoch, colliders[b].epoch, {}, {}, {}});
        }
    }

    // Calls every component of both objects; stops as soon as either collider is gone.
    void deliver(const ContactEvent& ev) {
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
                    Collision2D col{&otherCollider, &otherCollider.gameObject(), ev.point, theirs - mine};
                    engine.safeCall(c, "onCollisionEnter", [&] { c->onCollisionEnter(col); });
                    break;
                }
                }
            }
        }
    }

    void step(float dt) {
        if (pass.entries().empty() && activeBodies.empty()) return;
        syncToBox2D();
        collisions.clear();
        world.Step(dt, kVelocityIterations, kPositionIterations);
        syncFromBox2D(dt);
        events.clear();
        findTriggerOverlaps();
        events.insert(events.end(), collisions.begin(), collisions.end());
        for (size_t i = 0; i < events.size(); ++i) deliver(events[i]);
    }
};

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not call into it.
    for (auto& rec : impl_->colliders)
        if (rec.collider) {
            rec.collider->world_ = nullptr;
            rec.collider->handle_ = -1;
        }
    for (auto& br : impl_->bodies)
        if (br.rb) {
            br.rb->world_ = nullptr;
            br.rb->handle_ = -1;
        }
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 gravity) {
    impl_->world.SetGravity(toB2(gravity));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    uint32_t* m = impl_->matrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    for (auto& rec : impl_->colliders)
        if (rec.fixture) rec.fixture->Refilter();
}

bool PhysicsWorld::layersCollide(int a, int b) const { return ((impl_->matrix[a & 31] >> (b & 31)) & 1u) != 0; }

LayerMask PhysicsWorld::layerCollisionMask(int layer) const { return {impl_->matrix[layer & 31]}; }

void PhysicsWorld::setLayerCollisionMask(int layer, LayerMask collidesWith) {
    for (int other = 0; other < 32; ++other) setLayerCollision(layer, other, collidesWith.contains(other));
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float length, LayerMask mask) {
    float dirLength = direction.length();
    if (dirLength == 0.f || !(length >= 0.f)) return std::nullopt;
    Vec2 dir = direction * (1.f / dirLength);
    Vec2 end = origin + dir * length;
    float minX = std::min(origin.x, end.x), maxX = std::max(origin.x, end.x);
    float minY = std::min(origin.y, end.y), maxY = std::max(origin.y, end.y);
    float best = std::numeric_limits<float>::infinity();
    Collider2D* hit = nullptr;
    for (const auto& e : impl_->pass.entries()) {
        ColliderRec& rec = impl_->colliders[e.id];
        if (!mask.contains(rec.collider->gameObject().layer())) continue;
        const detail::WorldBox& w = impl_->shapeOf(rec);
        if (w.maxX < minX || w.minX > maxX || w.maxY < minY || w.minY > maxY) continue;
        float t;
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
    return s;
}

void PhysicsWorld::addCollider(Collider2D& collider) {
    if (collider.world_) return;
    Impl& m = *impl_;
    uint32_t id = allocate(m.colliders, m.freeColliders);
    ColliderRec& rec = m.colliders[id];
    uint32_t epoch = rec.epoch;
    rec = ColliderRec{};
    rec.epoch = epoch;
    rec.collider = &collider;
    rec.layer = collider.gameObject().layer();
    rec.trigger = collider.isTrigger();
    collider.world_ = this;
    collider.handle_ = static_cast<int32_t>(id);
    m.pass.add(id);
    m.structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
    if (collider.world_ != this) return;
    Impl& m = *impl_;
    uint32_t id = static_cast<uint32_t>(collider.handle_);
    ColliderRec& rec = m.colliders[id];
    m.releaseFixture(rec);
    m.pass.remove(id);
    rec.collider = nullptr;
    ++rec.epoch;
    m.freeColliders.push_back(id);
    collider.world_ = nullptr;
    collider.handle_ = -1;
    m.structureDirty = true;  // its body may need no Box2D body any more
}

void PhysicsWorld::colliderChanged(Collider2D& collider) {
    ColliderRec& rec = impl_->colliders[static_cast<size_t>(collider.handle_)];
    rec.shapeValid = false;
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
        ColliderRec& rec = m.colliders[e.id];
        if (isSelfOrDescendant(rec.collider->gameObject(), body.gameObject())) rec.attachDirty = true;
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
        if (rec.body != static_cast<int32_t>(id)) continue;
        rec.body = -1;
        rec.attachDirty = true;
        rec.placeDirty = true;
    }
    std::erase(m.activeBodies, id);
    br.rb = nullptr;
    ++br.epoch;
    m.freeBodies.push_back(id);
    body.world_ = nullptr;
    body.handle_ = -1;
    m.structureDirty = true;
}

void PhysicsWorld::bodyChanged(Rigidbody2D& body) {
    impl_->bodies[static_cast<size_t>(body.handle_)].dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::bodyVelocityChanged(Rigidbody2D& body) {
    b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    if (!b || b->GetType() == b2_staticBody) return;
    b->SetLinearVelocity(toB2(body.velocity_));
    b->SetAngularVelocity(body.angularVelocity_ * kDegToRad);
    b->SetAwake(true);
}

Vec2 PhysicsWorld::bodyVelocity(const Rigidbody2D& body) const {
    const b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    return b ? fromB2(b->GetLinearVelocity()) : body.velocity_;
}

float PhysicsWorld::bodyAngularVelocity(const Rigidbody2D& body) const {
    const b2Body* b = impl_->bodies[static_cast<size_t>(body.handle_)].body;
    return b ? b->GetAngularVelocity() * kRadToDeg : body.angularVelocity_;
}

}  // namespace engine
