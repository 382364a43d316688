#pragma once
// The state behind PhysicsWorld: the records of colliders and bodies, the Box2D world, the
// trigger pass and the calls of one step. Internal to engine/physics: it brings in Box2D, so
// only the .cpp files of this folder include it.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_pass.h"

namespace engine::detail {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr float kFriction = 0.4f;
// Box2D welds polygon points closer than half a slop; keep every side well above that.
constexpr float kMinHalfSide = b2_linearSlop;
constexpr float kPlacementEpsilon = 1e-5f;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

inline b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// A fixture's user data: collider id + 1 above five bits of layer, so the contact filter needs
// nothing but the fixtures.
inline uintptr_t packFixture(uint32_t id, int layer) {
    return ((uintptr_t{id} + 1) << 5) | uintptr_t(layer & 31);
}
inline uint32_t fixtureCollider(b2Fixture* f) {
    return static_cast<uint32_t>((f->GetUserData().pointer >> 5) - 1);
}
inline int fixtureLayer(b2Fixture* f) {
    return static_cast<int>(f->GetUserData().pointer & 31);
}

// World position without refreshing a root's matrix cache.
inline Vec3 worldPosition(const Transform& t) {
    return t.parent() ? t.position() : t.localPosition();
}

// True when the object or one of its ancestors is about to be destroyed: it takes part in nothing.
inline bool doomed(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyRequested()) return true;
    return false;
}

// A box placed in a body's frame.
struct Placement {
    Vec2 center, u, v;
    bool near(const Placement& o) const {
        auto close = [](Vec2 a, Vec2 b) {
            return std::fabs(a.x - b.x) <= kPlacementEpsilon &&
                   std::fabs(a.y - b.y) <= kPlacementEpsilon;
        };
        return close(center, o.center) && close(u, o.u) && close(v, o.v);
    }
};

// A frame: position and in-plane turn.
struct Frame {
    Vec2 p;
    float angle = 0.f;  // radians
    bool operator==(const Frame& o) const { return p == o.p && angle == o.angle; }
};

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
    const GameObject* object = nullptr;
    const Transform* transform = nullptr;
    Vec2 localCenter, localHalf;   // Collider2D::localBox, kept to spare a virtual call a step
    uint32_t epoch = 0;            // grows when the slot is freed, so stale events are caught
    int32_t body = -1;             // BodyRec it moves with
    GameObject* parent = nullptr;  // seen at the last attachment, to notice re-parenting
    int layer = 0;
    bool trigger = false;  // as placed in Box2D
    bool attachDirty = true;
    bool placeDirty = true;
    bool shapeValid = false;
    uint32_t shapeVersion = 0;
    WorldBox shape;
    b2Fixture* fixture = nullptr;  // solid colliders only
    b2Body* fixtureBody = nullptr;
    b2Body* ownBody = nullptr;  // the static body of a solid collider without a Rigidbody2D
    uint32_t fixtureVersion = 0;
    Placement placement;
    Vec3 scaleSeen;  // local scale when the fixture was made
    // The in-plane part of the world matrix and the turn of the frame when the placement was
    // last found current: while both stay, the shape in its own frame stays too.
    float linSeen[4] = {};
    float angleSeen = 0.f;
    // Its own static body: where Box2D has it, and where its transform puts it while a move
    // waits to be handed over (Box2D hears of it once a dynamic body comes near).
    Frame handed;
    Frame target;
    bool movePending = false;
    uint64_t movedAt = 0;  // the step in which its transform last changed
};

struct BodyRec {
    Rigidbody2D* rb = nullptr;
    uint32_t epoch = 0;
    b2Body* body =
        nullptr;  // null while it needs none (a static or kinematic body with only triggers)
    b2Joint* joint = nullptr;
    uint8_t jointFor = 0;  // the frozen position bits the joint holds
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
    void BeginContact(b2Contact* contact) override;

private:
    std::vector<ContactEvent>& out_;
    const std::vector<ColliderRec>& colliders_;
};

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    using ColliderRec = detail::ColliderRec;
    using BodyRec = detail::BodyRec;
    using ContactEvent = detail::ContactEvent;

    explicit Impl(Engine& e);

    Engine& engine;
    uint32_t matrix[32];
    std::vector<ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<uint32_t> activeBodies;
    std::vector<uint32_t> movers;  // the active bodies that are not static, settled by flush()
    std::vector<uint32_t> solids;  // colliders with a fixture in Box2D
    detail::TriggerPass pass;
    std::vector<uint64_t> began, ended;
    std::vector<ContactEvent> collisions;  // filled by Box2D during Step
    std::vector<ContactEvent> events;      // the calls of one step, in order
    bool structureDirty = false;
    // Something was changed in Box2D since its last step (so a step is due even when no body
    // is awake).
    bool box2dTouched = true;
    // Box2D drew on its reserve: the steps keep out of it until the heap has room again.
    bool starved = false;
    std::vector<uint32_t> pendingMoves;  // solid colliders whose own body waits for its move
    // The trigger pass: indices of the entries refreshed for this run, and the layer changes
    // its entries have taken in.
    std::vector<uint32_t> refreshed;
    uint32_t passLayersSeen = 0;
    uint32_t layerChangesSeen = 0;
    // Watched transform changes (Transform::watchedChanges) the solid loop and the trigger
    // refresh have taken in. The write-back after a step moves only bodies whose colliders need
    // nothing from either loop when it is plain (Box2D bodies with no watched descendants).
    uint32_t solidsSeen = 0xffffffffu;
    uint32_t triggersSeen = 0xffffffffu;
    bool movedByCodeSinceTriggers = true;
    bool writeBackPlain = false;
    int box2dBodies = 0;
    int box2dFixtures = 0;
    int64_t box2dMoves = 0;
    int64_t box2dSteps = 0;
    uint64_t stepCount = 0;  // fixed steps taken

    b2World world{b2Vec2(0.f, -9.81f)};
    b2Body* ground = nullptr;  // anchor of the joints that freeze axes
    detail::LayerFilter filter;
    detail::ContactRecorder recorder;

    // --- shapes ---
    const detail::WorldBox& shapeOf(ColliderRec& rec) {
        uint32_t v = rec.transform->version();
        if (!rec.shapeValid || rec.shapeVersion != v) {
            rec.shape = detail::worldBox(*rec.transform, rec.localCenter, rec.localHalf);
            rec.shapeVersion = v;
            rec.shapeValid = true;
        }
        return rec.shape;
    }

    bool live(uint32_t id, uint32_t epoch) const {
        const ColliderRec& r = colliders[id];
        return r.collider && r.epoch == epoch && !detail::doomed(*r.object);
    }

    int32_t findBody(const Collider2D& c) const {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = detail::componentCast<Rigidbody2D>(comp.get()); rb && rb->world_)
                    return rb->handle_;
        return -1;
    }

    // Box2D presence (box2d_sync.cpp).
    void releaseFixture(ColliderRec& rec);
    void dropFixture(ColliderRec& rec);
    void placeFixture(uint32_t id);
    void createBody(uint32_t id);
    void destroyBody(BodyRec& br);
    void rebuildJoint(BodyRec& br);
    void applySettings(BodyRec& br);
    void applyMass(BodyRec& br);
    void flush();
    void applyMasses();
    static void wakeTouching(b2Body* b);
    bool followTransform(uint32_t id);
    void handOverMoves();
    void moveOwnBody(ColliderRec& rec);
    bool box2dHasWork() const;
    void syncToBox2D();
    void scanSolids(bool layersChanged);
    void syncFromBox2D(float dt);
    // Box2D looks at every pair again (the layer matrix changed).
    void refilterAll();

    // Trigger pass and calls (contact_events.cpp).
    void findTriggerOverlaps();
    [[gnu::always_inline]] bool refreshEntry(detail::TriggerPass::Entry& e, bool all);
    void deliver(const ContactEvent& ev);
    void step(float dt);
};

}  // namespace engine
