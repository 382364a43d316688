// 2D physics: trigger and collision calls, ray casts, constraints, gravity and mass, transform
// sync both ways, body type switches, copies of templates, and what stays out of Box2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/log.h"

using namespace engine;

namespace {

constexpr double kStep = Engine::kFixedStep;  // one physics step per frame
// Expected values below are worked out from this, so it has to match the engine's default downward
// gravity.
constexpr float kG = 9.81f;

// Shared by all tests of this program and filled in the order the engine makes the calls. Most
// tests compare that order too, so entries that are done with have to be cleared.
std::vector<std::string> calls;  // "<object>.<call>:<other object>"
// A copy of what A was told, kept so that a test can read it after the callback has returned.
std::optional<Collision2D> lastCollision;

/// Writes every contact call into `calls`.
class ContactProbe : public Component {
public:
    void onTriggerEnter(Collider2D& other) override { note("enter", other); }
    void onTriggerExit(Collider2D& other) override { note("exit", other); }
    void onCollisionEnter(Collision2D& c) override {
        // There is no matching exit for collisions: a body that stops touching a solid leaves no
        // entry.
        note("collide", *c.collider);
        if (gameObject().name() == "A") lastCollision = c;
    }

private:
    // The name is read at the time of the call, so an object renamed after it was made is noted
    // under its new name.
    void note(const char* what, Collider2D& other) {
        calls.push_back(gameObject().name() + "." + what + ":" + other.gameObject().name());
    }
};

/// On trigger entry, deactivates or destroys the other object.
class Remover : public Component {
public:
    explicit Remover(bool destroy = false) : destroy(destroy) {}
    bool destroy;
    void onTriggerEnter(Collider2D& other) override {
        // The two ways differ in timing: deactivation takes effect here and now, destruction at
        // the end of the frame. Either way the pair must get no further calls.
        if (destroy)
            Engine::current().destroy(other.gameObject());
        else
            other.gameObject().setActive(false);
    }
};

class Thrower : public Component {
public:
    void onTriggerEnter(Collider2D&) override { throw std::runtime_error("bad trigger"); }
};

/// One object of a test scene: a box collider with or without a body.
struct BodyCase {
    // The tables fill these fields by position, so a new field belongs at the end and the order
    // must not change.
    const char* name = "A";
    std::optional<BodyType> body;  // none: a collider without a Rigidbody2D
    bool trigger = false;
    Vec2 position;
    // The collider's own size; the scale comes on top and may be negative, which mirrors the box.
    Vec2 size{0.2f, 0.2f};
    Vec2 scale{1.f, 1.f};
    int layer = 0;
    float turn = 0.f;  // degrees
};

/// Keeps the log off stderr from before the engine starts.
struct QuietLog {
    QuietLog() { Log::setStderr(false); }
    ~QuietLog() { Log::setStderr(true); }
};

// Base classes are built before members and destroyed after them, so the log is off stderr through
// the engine's start and its shutdown. The fixture is no GoogleTest class itself, which lets it be
// combined with plain and parameterised tests alike.
class PhysicsFixture : QuietLog {
public:
    PhysicsFixture() {
        engine.setRenderingEnabled(false);
        // An empty scene gives the tests a place for their objects. The step activates it, and
        // only then are the shared records cleared of what an earlier test left.
        engine.sceneRegistry().add("physics", [](Scene&) {});
        engine.loadScene("physics", false);
        engine.step(kStep);
        calls.clear();
        lastCollision.reset();
    }

    Engine engine;
    PhysicsWorld& physics() { return engine.physics(); }

    // Layer and transform are set before the collider is added, so it registers where it belongs
    // and with its final layer. The body comes before the collider. Objects made without a probe
    // take part in the physics but leave no entries of their own.
    GameObject& make(const BodyCase& s, bool probe = true) {
        GameObject& o = engine.activeScene()->createObject(s.name);
        o.setLayer(s.layer);
        o.transform().setPosition(s.position);
        o.transform().setLocalScale({s.scale.x, s.scale.y, 1.f});
        o.transform().setLocalEulerAngles({0.f, 0.f, s.turn});
        if (s.body) o.addComponent<Rigidbody2D>(*s.body);
        o.addComponent<BoxCollider2D>(s.size, s.trigger);
        if (probe) o.addComponent<ContactProbe>();
        return o;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kStep);
    }
    static Vec2 at(const GameObject& o) { return o.transform().position().xy(); }
    // Sets the transform directly, as game code would. The object jumps there and gets no velocity
    // from it.
    static void moveBy(GameObject& o, Vec2 d) {
        o.transform().setPosition(o.transform().position() + Vec3(d));
    }
};

struct PhysicsTest : ::testing::Test, PhysicsFixture {};

using Calls = std::vector<std::string>;
// Of each pair, the object whose collider registered first is told first. Cases make A before B,
// so A leads.
const Calls kTriggerInAndOut = {"A.enter:B", "B.enter:A", "A.exit:B", "B.exit:A"};
const Calls kCollision = {"A.collide:B", "B.collide:A"};

// --- which pairs report what ------------------------------------------------------------------

struct ContactCase {
    // An object pair, how code moves each one, and the full list of calls that must come of it.
    const char* name;
    BodyCase a, b;
    Vec2 moveA, moveB;  // moved by code before every frame
    Calls expected;
    bool layersApart = false;
    // Found by GoogleTest through the argument's type; it prints the case's name in place of a
    // dump of its bytes.
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

struct ContactTable : ::testing::TestWithParam<ContactCase>, PhysicsFixture {};

// A box of 0.2 at height 1. It comes to rest on the ground below at y = 0.2, which is the ground's
// top at 0.1 plus half its own height.
const BodyCase kFaller{"A", BodyType::Dynamic, false, {0.f, 1.f}};
const BodyCase kGround{"B", std::nullopt, false, {0.f, 0.f}, {4.f, 0.2f}};
// Reaches from y = -0.25 to 0.25, so the falling box enters and leaves it well within the 60
// frames of a case.
const BodyCase kGapTrigger{"B", std::nullopt, true, {0.f, 0.f}, {1.f, 0.5f}};

// Takes the case by value and returns a changed copy: same objects, but on two layers that the
// test switches apart, and no calls expected.
ContactCase layersApart(ContactCase c, const char* name) {
    c.name = name;
    c.a.layer = 8;
    c.b.layer = 9;
    c.layersApart = true;
    c.expected = {};
    return c;
}

// Stands ahead of the table, which copies it: constants of one source file that need code to
// initialise are set up from top to bottom.
const ContactCase kFallThroughTrigger{
    "DynamicBodyFallsThroughTriggerWithoutBody", kFaller, kGapTrigger, {}, {}, kTriggerInAndOut};
const ContactCase kLandOnGround{
    "DynamicBodyLandsOnSolidWithoutBody", kFaller, kGround, {}, {}, kCollision};

// clang-format off
const ContactCase kContactCases[] = {
    kFallThroughTrigger,
    {"DynamicBodyFallsThroughStaticBodyTrigger", kFaller,
     {"B", BodyType::Static, true, {0.f, 0.f}, {1.f, 0.5f}}, {}, {}, kTriggerInAndOut},
    {"KinematicTriggersBothMovedByCode",
     {"A", BodyType::Kinematic, true, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", BodyType::Kinematic, true, {2.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {-0.1f, 0.f}, kTriggerInAndOut},
    {"StaticBodyTriggerMovedOverKinematicSolid",
     {"A", BodyType::Static, true, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", BodyType::Kinematic, false, {0.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {}, kTriggerInAndOut},
    {"TriggerWithoutBodyMovedOverKinematicSolid",
     {"A", std::nullopt, true, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", BodyType::Kinematic, false, {0.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {}, kTriggerInAndOut},
    {"TriggersWithoutBodiesReportNothing",
     {"A", std::nullopt, true, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", std::nullopt, true, {0.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {}, {}},
    {"TriggerAndSolidWithoutBodiesReportNothing",
     {"A", std::nullopt, true, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", std::nullopt, false, {0.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {}, {}},
    kLandOnGround,
    {"DynamicBodyLandsOnMirroredGround", kFaller,
     {"B", std::nullopt, false, {0.f, 0.f}, {4.f, 0.2f}, {-1.f, 1.f}}, {}, {}, kCollision},
    {"KinematicSolidThroughSolidReportsNothing",
     {"A", BodyType::Kinematic, false, {-2.f, 0.f}, {0.5f, 0.5f}},
     {"B", std::nullopt, false, {0.f, 0.f}, {0.5f, 0.5f}}, {0.1f, 0.f}, {}, {}},
    // Turned 45 degrees, the trigger's bounds reach (0.71, 0.71) but its shape does not.
    {"TurnedTriggerMissesBoxInsideItsBounds",
     {"A", BodyType::Kinematic, true, {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f}, 0, 45.f},
     {"B", BodyType::Kinematic, false, {0.6f, 0.6f}}, {}, {}, {}},
    {"TurnedTriggerMeetsBoxInsideItsShape",
     {"A", BodyType::Kinematic, true, {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f}, 0, 45.f},
     {"B", BodyType::Kinematic, false, {0.3f, 0.3f}}, {}, {}, {"A.enter:B", "B.enter:A"}},
    {"TriggerOnDynamicBodyFallsThroughSolid",
     {"A", BodyType::Dynamic, true, {0.f, 1.f}}, kGround, {}, {}, kTriggerInAndOut},
    layersApart(kFallThroughTrigger, "LayersApartReportNoTrigger"),
    layersApart(kLandOnGround, "LayersApartReportNoCollision"),
};
// clang-format on

TEST_P(ContactTable, ReportsExactlyTheseCalls) {
    const ContactCase& c = GetParam();
    // The layers are parted before anything is created, so no pair can form under the default
    // matrix.
    if (c.layersApart) physics().setLayerCollision(8, 9, false);
    GameObject& a = make(c.a);
    GameObject& b = make(c.b);
    // Over 60 frames, 0.1 per frame carries an object from x = -2 to 4. Two boxes of 0.5 touch
    // within 0.5 of each other, so a mover meets a box at 0 near x = -0.5 and leaves it near 0.5.
    // Code moves come before the step, which then sees them.
    for (int i = 0; i < 60; ++i) {
        moveBy(a, c.moveA);
        moveBy(b, c.moveB);
        engine.step(kStep);
    }
    // The whole list is compared, so a repeated or additional call fails just like a missing one.
    EXPECT_EQ(calls, c.expected);
    // An empty list could also mean that the body never got there. Its height shows that it went
    // through: 60 frames of free fall take it about 7 down.
    if (c.layersApart && c.a.body == BodyType::Dynamic) {
        EXPECT_LT(at(a).y, -1.f);  // nothing held it
    }
}

// The case names become parts of test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Physics, ContactTable, ::testing::ValuesIn(kContactCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CrowdCase {
    const char* name;
    // Rows of one mover and one post each, so this sets how many bodies the world has to pair up.
    int rows;
    friend void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }
};

struct Crowd : ::testing::TestWithParam<CrowdCase>, PhysicsFixture {};

// Few bodies are each tested against every collider, many go through the sweep: both must find
// exactly the pairs that touch, bodies on both sides included.
TEST_P(Crowd, EveryMoverMeetsOnlyThePostInItsRow) {
    Calls expected;
    std::vector<GameObject*> movers;
    for (int i = 0; i < GetParam().rows; ++i) {
        std::string m = "M" + std::to_string(i), p = "P" + std::to_string(i);
        // Rows are 2 apart and the boxes 0.5 high, so a mover cannot touch a post of another row.
        float y = 2.f * static_cast<float>(i);
        // Odd rows get a post with a static body, even rows a post without any, which covers both
        // kinds of partner.
        auto post = i % 2 ? std::optional<BodyType>(BodyType::Static) : std::nullopt;
        movers.push_back(&make({"M", BodyType::Kinematic, true, {-2.f, y}, {0.5f, 0.5f}}));
        // The row's name is given afterwards; the probe looks the name up at each call, so the
        // entries carry it.
        movers.back()->setName(m);
        make({"P", post, false, {0.f, y}, {0.5f, 0.5f}}).setName(p);
        expected.insert(expected.end(),
                        {m + ".enter:" + p, p + ".enter:" + m, m + ".exit:" + p, p + ".exit:" + m});
    }
    for (int f = 0; f < 60; ++f) {
        for (GameObject* m : movers) moveBy(*m, {0.1f, 0.f});
        engine.step(kStep);
    }
    // In one step many pairs begin or end, and their order among each other is not the point here.
    // Sorting drops it but keeps duplicates, so a pair reported twice still fails.
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, Crowd,
                         ::testing::Values(CrowdCase{"FewBodies", 3}, CrowdCase{"ManyBodies", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollisionTellsEachSideTheOtherThePointAndTheRelativeVelocity) {
    GameObject& a = make(kFaller);
    GameObject& b = make(kGround);
    // The box has 0.8 to fall, which takes about 20 of these frames; the rest lets it settle.
    run(40);
    ASSERT_EQ(calls, kCollision);
    ASSERT_TRUE(lastCollision);
    EXPECT_EQ(lastCollision->gameObject, &b);
    EXPECT_EQ(lastCollision->collider, b.getComponent<BoxCollider2D>());
    EXPECT_NEAR(lastCollision->point.y, 0.1f, 0.02f);   // the ground's top
    // Relative velocity is the other's minus one's own: the ground rests and A falls at about 3.9,
    // which gives a positive y for A.
    EXPECT_GT(lastCollision->relativeVelocity.y, 3.f);  // the ground comes up at the falling box
    EXPECT_NEAR(at(a).y, 0.2f, 0.02f);                  // resting on it
}

TEST_F(PhysicsTest, DeactivationEndsOverlapsSilentlyAndReactivationEntersAgain) {
    GameObject& a = make({"A", BodyType::Kinematic, true, {0.f, 0.f}, {1.f, 1.f}});
    GameObject& b = make({"B", std::nullopt, false, {0.f, 0.f}, {0.5f, 0.5f}});
    run(1);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
    calls.clear();

    b.setActive(false);
    run(2);
    // The message is evaluated only when the check fails, and then the list has a first entry. The
    // same holds for the other checks of this form.
    EXPECT_TRUE(calls.empty()) << calls.front();
    b.setActive(true);
    run(1);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
    calls.clear();

    // The trigger side going away is just as silent, and so is moving while inactive.
    a.setActive(false);
    // A moves away while inactive and, once active again, is put back before a step runs. The
    // world therefore sees one new overlap and nothing of the detour.
    moveBy(a, {5.f, 0.f});
    run(2);
    a.setActive(true);
    moveBy(a, {-5.f, 0.f});
    run(1);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
    calls.clear();

    engine.destroy(b);
    run(3);
    EXPECT_TRUE(calls.empty()) << calls.front();
    // Silence alone could hide a stale pair; the count shows that the pair itself is gone.
    EXPECT_EQ(physics().stats().triggerPairs, 0);
}

TEST_F(PhysicsTest, DisabledColliderTakesPartInNothing) {
    make({"A", BodyType::Kinematic, true, {0.f, 0.f}, {1.f, 1.f}});
    // B gets a layer of its own because the ray has to pick it out: A's larger trigger lies in the
    // way and would be hit first.
    GameObject& b = make({"B", std::nullopt, false, {0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, 5});
    b.getComponent<BoxCollider2D>()->setEnabled(false);
    run(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(physics().raycast({0.f, -3.f}, {0.f, 1.f}, 10.f, LayerMask::only(5)));
    b.getComponent<BoxCollider2D>()->setEnabled(true);
    // The ray finds the collider as soon as it is enabled, without a step. The overlap calls need
    // the step that follows.
    EXPECT_TRUE(physics().raycast({0.f, -3.f}, {0.f, 1.f}, 10.f, LayerMask::only(5)));
    run(1);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeetEachOther) {
    GameObject& a = make({"A", BodyType::Dynamic, true, {0.f, 1.f}, {1.f, 1.f}});
    // The child has no body, so its solid box belongs to the parent's body and overlaps the
    // parent's trigger from the start. Colliders that share a body must not be paired.
    GameObject& part = a.createChild("Part");
    part.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    part.addComponent<ContactProbe>();
    run(20);
    EXPECT_TRUE(calls.empty()) << calls.front();
    // 20 frames of fall take the body about 0.82 down, so the child goes from 1 to about 0.18.
    EXPECT_LT(at(part).y, 0.5f);  // the child's collider rides along
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeApplies) {
    physics().setLayerCollision(8, 9, false);
    // A starts close enough above B that Box2D has already paired and rejected them.
    GameObject& a = make({"A", BodyType::Dynamic, false, {0.f, 0.3f}, {0.2f, 0.2f}, {1.f, 1.f}, 8});
    make({"B", std::nullopt, false, {0.f, 0.f}, {4.f, 0.2f}, {1.f, 1.f}, 9});
    // A second pair, resting inside each other at x = 5, covers triggers while A and B cover
    // solids.
    GameObject& t = make({"T", BodyType::Kinematic, true, {5.f, 0.f}, {1.f, 1.f}, {1.f, 1.f}, 8});
    make({"U", std::nullopt, false, {5.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, 9});
    run(3);
    EXPECT_TRUE(calls.empty()) << calls.front();
    // Layer 0 still meets layer 9. Both movers get it while the simulation runs, after their pairs
    // had been turned down.
    a.setLayer(0);
    t.setLayer(0);
    run(60);
    // T and U overlap already and report in the next step; A still has a gap of about 0.08 to
    // fall, so its collision comes later.
    EXPECT_EQ(calls, (Calls{"T.enter:U", "U.enter:T", "A.collide:B", "B.collide:A"}));
    EXPECT_NEAR(at(a).y, 0.2f, 0.02f);
    // And apart again: the resting body drops through, the overlap ends.
    calls.clear();
    a.setLayer(8);
    t.setLayer(8);
    // Falling 0.82 from y = 0.2 ends near -0.62. Only the trigger pair has an exit to report.
    run(20);
    EXPECT_EQ(calls, (Calls{"T.exit:U", "U.exit:T"}));
    EXPECT_LT(at(a).y, -0.5f);
    // A layer given after the collider registered, before its first step, holds as well.
    GameObject& late = make({"C", BodyType::Dynamic, false, {0.f, 0.3f}}, false);
    // No probe and no step yet: the layer changes between registration and the first simulation of
    // this collider.
    late.setLayer(8);
    run(20);
    EXPECT_LT(at(late).y, -0.5f);
}

// A course of many resting bodies (each step only what moved is searched): a layer or the
// matrix changed while nothing moves still begins and ends the overlaps it decides.
TEST_F(PhysicsTest, LayerOrMatrixChangedAmongManyRestingBodiesApplies) {
    for (int i = 0; i < 12; ++i)
        make({"P", BodyType::Static, true, {2.f * static_cast<float>(i), 5.f}}, false);
    physics().setLayerCollision(8, 9, false);
    // A and B overlap from the start, 0.3 apart with half widths of 0.5 and 0.25. Both are static,
    // so nothing about them moves and only the layers can decide the outcome.
    GameObject& t = make({"A", BodyType::Static, true, {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f}, 8});
    make({"B", BodyType::Static, false, {0.3f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, 9});
    GameObject& mover = make({"M", BodyType::Kinematic, true, {10.f, 0.f}}, false);
    run(5);
    EXPECT_TRUE(calls.empty());
    // The mover keeps the steps busy without touching anything that is checked. A search limited
    // to what moved would look at it and miss A and B, unless the changed layer marks them as
    // well.
    auto runMoving = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            moveBy(mover, {0.01f, 0.f});  // something moves every step, far away
            engine.step(kStep);
        }
    };
    t.setLayer(0);
    runMoving(3);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
    calls.clear();
    // Parting two layers ends an overlap with exit calls, unlike deactivation, which ends it
    // silently.
    physics().setLayerCollision(0, 9, false);
    runMoving(3);
    EXPECT_EQ(calls, (Calls{"A.exit:B", "B.exit:A"}));
    calls.clear();
    physics().setLayerCollision(0, 9, true);
    runMoving(3);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
}

TEST_F(PhysicsTest, MatrixChangedAtRunTimeDropsARestingBody) {
    GameObject& a = make({"A", BodyType::Dynamic, false, {0.f, 0.3f}, {0.2f, 0.2f}, {1.f, 1.f}, 8});
    make({"B", std::nullopt, false, {0.f, 0.f}, {4.f, 0.2f}, {1.f, 1.f}, 9});
    run(30);
    EXPECT_NEAR(at(a).y, 0.2f, 0.02f);
    // The layers are named in the reverse order of the objects and asked for both ways, so the
    // matrix has to be symmetric.
    physics().setLayerCollision(9, 8, false);
    EXPECT_FALSE(physics().layersCollide(8, 9));
    EXPECT_FALSE(physics().layerCollisionMask(8).contains(9));
    // The body lay still on the ground. It must be woken and its contact dropped, or it would stay
    // at 0.2 with nothing allowed to hold it.
    run(20);
    EXPECT_LT(at(a).y, -0.5f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeWhenCodeMovesThemOrTheirSupport) {
    GameObject& ground = make({"B", std::nullopt, false, {0.f, 0.f}, {1.f, 0.2f}});
    GameObject& lifted = make({"A", BodyType::Dynamic, false, {5.f, 0.3f}});
    make({"C", std::nullopt, false, {5.f, 0.f}, {1.f, 0.2f}});
    GameObject& resting = make({"D", BodyType::Dynamic, false, {0.f, 0.3f}});
    run(150);  // long enough for both to fall asleep
    // Two ways to disturb a sleeping body: its support is taken away, or it is lifted itself.
    // Asleep it would hang in the air, while 15 frames awake take it about 0.47 down.
    ground.transform().setPosition({0.f, -50.f});
    lifted.transform().setPosition({5.f, 2.f});
    run(15);
    EXPECT_LT(at(resting).y, -0.1f);
    EXPECT_LT(at(lifted).y, 1.9f);
}

TEST_F(PhysicsTest, ReactivatedBodyGoesOnWithItsMotion) {
    GameObject& o = make({"A", BodyType::Dynamic, false, {0.f, 0.f}});
    run(25);
    Vec2 v = o.getComponent<Rigidbody2D>()->velocity();
    Vec2 p = at(o);
    o.setActive(false);
    run(10);
    // Exact equality: an inactive body must not be moved at all.
    EXPECT_EQ(at(o), p);
    o.setActive(true);
    EXPECT_NEAR(o.getComponent<Rigidbody2D>()->velocity().y, v.y, 1e-5f);
    run(1);
    // One more step in Box2D's order, velocity before position. After 25 frames the speed is
    // -4.905; gravity makes it -5.101, and 0.02 s of that is 0.102 further down.
    EXPECT_NEAR(at(o).y, p.y + (v.y - kG * Engine::kFixedStep) * Engine::kFixedStep, 1e-5f);
}

struct RemovalCase {
    const char* name;
    // Passed on to the Remover: true destroys the other object, false deactivates it.
    bool destroy;
    friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

struct CallbackRemoval : ::testing::TestWithParam<RemovalCase>, PhysicsFixture {};

// The object is put together by hand because the order of its components matters: they are called
// in the order they were added, so one probe hears of the pair before the removal and one would
// hear of it after.
TEST_P(CallbackRemoval, OtherObjectGetsNoFurtherCall) {
    GameObject& a = engine.activeScene()->createObject("A");
    a.transform().setPosition({0.f, 1.f});
    a.addComponent<Rigidbody2D>();
    a.addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    a.addComponent<ContactProbe>();
    a.addComponent<Remover>(GetParam().destroy);
    a.addComponent<ContactProbe>();  // comes after the removal: the pair is gone by then
    make(kGapTrigger);
    run(60);
    // One entry: A's second probe is skipped, and B's own probe hears nothing of the meeting that
    // removed it.
    EXPECT_EQ(calls, (Calls{"A.enter:B"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, CallbackRemoval,
                         ::testing::Values(RemovalCase{"Deactivates", false},
                                           RemovalCase{"Destroys", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ExceptionInContactCallIsLoggedAndTheOtherCallsStillRun) {
    LogCapture log;
    GameObject& a = engine.activeScene()->createObject("A");
    a.addComponent<Rigidbody2D>(BodyType::Kinematic);
    a.addComponent<BoxCollider2D>(Vec2{1.f, 1.f}, true);
    // Added ahead of the probe, so an exception that stopped the calls would cost A's entry as
    // well as B's.
    a.addComponent<Thrower>();
    a.addComponent<ContactProbe>();
    make({"B", std::nullopt, false, {0.f, 0.f}, {0.5f, 0.5f}});
    run(1);
    EXPECT_EQ(calls, (Calls{"A.enter:B", "B.enter:A"}));
    EXPECT_TRUE(log.contains("onTriggerEnter")) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(log.contains("bad trigger"));
}

// --- ray casts -------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    // Measured in world units whatever the direction's length.
    float length;
    LayerMask mask;
    const char* hit;  // null: no hit
    float distance;
};

TEST_F(PhysicsTest, RaycastFindsTheFirstColliderAlongTheRay) {
    // The objects sit on layers of their own, so a mask can choose any of them. Along the x axis a
    // ray from the origin meets the sensor at 2 - 0.25 = 1.75, the wall at 5 - 0.5 = 4.5 and the
    // far box at 10 - 0.5 = 9.5.
    make({"Sensor", std::nullopt, true, {2.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, 1});
    make({"Wall", std::nullopt, false, {5.f, 0.f}, {1.f, 4.f}, {1.f, 1.f}, 0});
    make({"Far", BodyType::Kinematic, false, {10.f, 0.f}, {1.f, 1.f}, {1.f, 1.f}, 2});
    make({"Big", std::nullopt, false, {0.f, 5.f}, {2.f, 2.f}, {1.f, 1.f}, 3});
    GameObject& turned =
        make({"Turned", std::nullopt, false, {0.f, -5.f}, {1.f, 1.f}, {1.f, 1.f}, 4});
    // A quarter of a right-angle pair, 45 degrees, turns a corner towards the ray: it reaches half
    // the diagonal, 0.7071, from the centre, so a ray from x = -5 travels about 4.29.
    turned.transform().setLocalEulerAngles({0.f, 0.f, 45.f});
    // clang-format off
    const RayCase cases[] = {
        {"nearest first, trigger included", {0, 0}, {1, 0}, 20.f, LayerMask::all(), "Sensor", 1.75f},
        {"a mask skips the trigger's layer", {0, 0}, {1, 0}, 20.f, ~LayerMask::only(1), "Wall", 4.5f},
        {"a mask of one far layer", {0, 0}, {1, 0}, 20.f, LayerMask::only(2), "Far", 9.5f},
        {"an empty mask", {0, 0}, {1, 0}, 20.f, LayerMask::none(), nullptr, 0.f},
        {"too short", {0, 0}, {1, 0}, 1.5f, LayerMask::all(), nullptr, 0.f},
        {"pointing away", {0, 0}, {-1, 0}, 20.f, LayerMask::all(), nullptr, 0.f},
        {"direction of any length", {0, 0}, {3, 0}, 20.f, LayerMask::all(), "Sensor", 1.75f},
        {"starting inside", {0.5f, 5.5f}, {0, 1}, 0.1f, LayerMask::all(), "Big", 0.f},
        {"starting inside, masked out", {0.5f, 5.5f}, {0, 1}, 0.1f, ~LayerMask::only(3), nullptr, 0.f},
        {"a turned box", {-5, -5}, {1, 0}, 20.f, LayerMask::all(), "Turned", 5.f - 0.70710678f},
        {"from below the wall", {5, -10}, {0, 1}, 20.f, LayerMask::all(), "Wall", 8.f},
    };
    // clang-format on
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics().raycast(c.origin, c.direction, c.length, c.mask);
        if (!c.hit) {
            // Names what was hit by mistake; this is evaluated only if there was a hit.
            EXPECT_FALSE(hit.has_value()) << hit->collider->gameObject().name();
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // Brought to length 1 first, so that a direction of {3, 0} gives the same hit point as {1,
        // 0}. A ray that starts inside a box has distance 0 and its own origin as the point.
        Vec2 dir = c.direction * (1.f / c.direction.length());
        EXPECT_NEAR(hit->point.x, c.origin.x + dir.x * c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.origin.y + dir.y * c.distance, 1e-4f);
    }
}

TEST_F(PhysicsTest, RaycastSeesShapesChangedAndCollidersAddedSinceTheLastStep) {
    GameObject& wall = make({"Wall", std::nullopt, false, {5.f, 0.f}, {1.f, 1.f}});
    run(1);
    const Vec2 above{0.f, 2.f};  // passes over the wall as it was at the step
    EXPECT_FALSE(physics().raycast(above, {1.f, 0.f}, 10.f));
    // The wall now reaches up to y = 2.5 and crosses the ray at 2. No step runs in between, so the
    // ray must not rely on the shape as the step saw it.
    wall.getComponent<BoxCollider2D>()->setSize({1.f, 5.f});
    auto hit = physics().raycast(above, {1.f, 0.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
    // An object that was never moved: its transform is as it was made.
    GameObject& still = engine.activeScene()->createObject("Still");
    still.addComponent<BoxCollider2D>(Vec2{1.f, 1.f});
    // The box is at the origin with its lower side at -0.5, so a ray from y = -5 travels 4.5 to
    // reach it.
    hit = physics().raycast({0.3f, -5.f}, {0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Still");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
}

TEST_F(PhysicsTest, RaycastSeesCodeMovesAtOnceAndSkipsInactiveObjects) {
    GameObject& sensor = make({"Sensor", std::nullopt, true, {2.f, 0.f}, {0.5f, 0.5f}});
    make({"Wall", std::nullopt, false, {5.f, 0.f}, {1.f, 4.f}});
    // The sensor leaves the x axis for a place above the origin, where its lower side is at 2.75.
    sensor.transform().setPosition({0.f, 3.f});  // no step in between
    auto up = physics().raycast({0.f, 0.f}, {0.f, 1.f}, 10.f);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->collider->gameObject().name(), "Sensor");
    EXPECT_NEAR(up->distance, 2.75f, 1e-5f);
    sensor.setActive(false);
    EXPECT_FALSE(physics().raycast({0.f, 0.f}, {0.f, 1.f}, 10.f));
    // This ray passes the sensor's first place at x = 2. Reaching the wall shows that neither the
    // old place nor the inactive object answers.
    auto right = physics().raycast({0.f, 0.f}, {1.f, 0.f}, 10.f);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->collider->gameObject().name(), "Wall");
}

// After a step the ray tests the bounds that step took; whatever changed since must count.
struct RayScene {
    // References into one case's objects, handed to its change so that each case can alter a
    // different one.
    GameObject& holder;
    GameObject& target;  // a child of the holder, below the ray
    GameObject& post;    // on the ray, behind where the target would meet it
    GameObject& beside;  // level with the ray, outside its box
};

struct RayAfterStepCase {
    const char* name;
    // A plain function pointer, so the changes in the table cannot capture anything and must work
    // through the scene they are given.
    void (*change)(RayScene& s);
    const char* hit;  // null: no hit
};

TEST_F(PhysicsTest, RaycastAfterAStepSeesEveryChangeSinceAndNothingOutsideItsBox) {
    // clang-format off
    const RayAfterStepCase cases[] = {
        {"nothing changed", [](RayScene&) {}, "Post"},
        {"another object moved", [](RayScene& s) { moveBy(s.beside, {0.f, -1.f}); }, "Post"},
        {"the target moved onto the ray", [](RayScene& s) { moveBy(s.target, {0.f, 3.f}); }, "Target"},
        {"its parent moved it onto the ray", [](RayScene& s) { moveBy(s.holder, {0.f, 3.f}); }, "Target"},
        {"it grew onto the ray",
         [](RayScene& s) { s.target.getComponent<BoxCollider2D>()->setSize({1.f, 7.f}); }, "Target"},
        {"a collider added on the ray",
         [](RayScene& s) { s.holder.createChild("New").addComponent<BoxCollider2D>(Vec2{1.f, 7.f}); },
         "New"},
        {"the post moved off the ray", [](RayScene& s) { moveBy(s.post, {0.f, 5.f}); }, nullptr},
    };
    // clang-format on
    for (const RayAfterStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = engine.activeScene()->createObject("Holder");
        GameObject& target = holder.createChild("Target");
        // The ray runs along y = 2 and the target is 1 high around y = -1. Moving up by 3 puts it
        // on the ray; growing to a height of 7 lifts its top to 2.5. The post at x = 8 is what the
        // ray meets otherwise.
        target.transform().setLocalPosition({5.f, -1.f, 0.f});
        target.addComponent<BoxCollider2D>(Vec2{1.f, 1.f});
        RayScene scene{holder, target, make({"Post", std::nullopt, false, {8.f, 2.f}, {1.f, 1.f}}),
                       make({"Beside", std::nullopt, false, {-3.f, 2.f}, {1.f, 1.f}})};
        // One step records the bounds, and the change after it makes some of them stale.
        run(1);
        c.change(scene);
        auto hit = physics().raycast({0.f, 2.f}, {1.f, 0.f}, 10.f);
        if (c.hit) {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        } else {
            EXPECT_FALSE(hit) << hit->collider->gameObject().name();
        }
        // Destroying the holder takes the target and any added child with it. The step after this
        // carries it out, so the next case starts without leftovers.
        for (GameObject* o : {&scene.holder, &scene.post, &scene.beside}) engine.destroy(*o);
        run(1);
    }
}

// --- moving bodies ---------------------------------------------------------------------------

struct GravityCase {
    const char* name;
    float gravityScale;
    friend void PrintTo(const GravityCase& c, std::ostream* os) {
        *os << c.name << " (gravity scale " << c.gravityScale << ")";
    }
};

struct Gravity : ::testing::TestWithParam<GravityCase>, PhysicsFixture {};

TEST_P(Gravity, DynamicBodyFallsAndWritesItsTransform) {
    GameObject& o = make({"A", BodyType::Dynamic, false, {1.f, 2.f}});
    auto* rb = o.getComponent<Rigidbody2D>();
    rb->setGravityScale(GetParam().gravityScale);
    // A later difference proves that the physics wrote to the transform, not just that the body
    // moved internally.
    uint32_t before = o.transform().version();
    const int n = 50;
    run(n);
    // Box2D integrates velocity first, then position: y_n = y_0 - g s dt^2 n (n + 1) / 2.
    float g = kG * GetParam().gravityScale;
    float dt = Engine::kFixedStep;
    // With normal gravity, 50 steps of 0.02 s give 9.81 * 0.0004 * 1275 = 5.003, so the body ends
    // near y = -3.0. The textbook formula for continuous time would give 4.905, outside the
    // tolerance.
    EXPECT_NEAR(at(o).y, 2.f - g * dt * dt * n * (n + 1) / 2.f, 1e-3f);
    EXPECT_NEAR(at(o).x, 1.f, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, -g * dt * n, 1e-3f);
    // With gravity off nothing has to be written, so the version is not checked there.
    if (g != 0.f) {
        EXPECT_NE(o.transform().version(), before);
    }
    // What was written is also what the world sees.
    EXPECT_NEAR(o.getComponent<BoxCollider2D>()->bounds().center().y, at(o).y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Gravity,
                         ::testing::Values(GravityCase{"Normal", 1.f}, GravityCase{"Off", 0.f},
                                           GravityCase{"Double", 2.f},
                                           GravityCase{"HalfUpwards", -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConstraintCase {
    const char* name;
    Constraints constraints;
    // Whether each coordinate must stay at 0. A free axis is checked as well: it has to have
    // moved.
    bool xHeld, yHeld;
    friend void PrintTo(const ConstraintCase& c, std::ostream* os) { *os << c.name; }
};

struct ConstraintTable : ::testing::TestWithParam<ConstraintCase>, PhysicsFixture {};

TEST_P(ConstraintTable, FrozenAxesHoldUnderVelocityAndForce) {
    const ConstraintCase& c = GetParam();
    physics().setGravity({3.f, -kG});  // pulls along both axes
    GameObject& o = make({"A", BodyType::Dynamic, false, {0.f, 0.f}, {0.5f, 0.5f}});
    auto* rb = o.getComponent<Rigidbody2D>();
    // Velocity is set before and after the constraints, so a frozen axis must cancel what was
    // there and also refuse what comes later.
    rb->setVelocity({2.f, 2.f});
    rb->setConstraints(c.constraints);
    rb->setVelocity({2.f, 2.f});
    run(50);
    float x = at(o).x, y = at(o).y;
    // Compares two booleans, so a held axis that drifts and a free axis that stays put both fail.
    EXPECT_EQ(std::fabs(x) < 1e-3f, c.xHeld) << "x " << x;
    EXPECT_EQ(std::fabs(y) < 1e-3f, c.yHeld) << "y " << y;
    if (c.xHeld) {
        EXPECT_NEAR(rb->velocity().x, 0.f, 1e-3f);
    }
    // Releasing everything lets it fall again.
    rb->setConstraints(Constraints::None);
    run(10);
    EXPECT_LT(at(o).y, y - 0.1f);
    EXPECT_GT(at(o).x, x + 0.01f);
}

const ConstraintCase kConstraintCases[] = {
    {"None", Constraints::None, false, false},
    {"FreezeX", Constraints::FreezePositionX, true, false},
    {"FreezeY", Constraints::FreezePositionY, false, true},
    {"FreezePosition", Constraints::FreezePosition, true, true},
    {"FreezeXAndRotation", Constraints::FreezePositionX | Constraints::FreezeRotation, true, false},
    {"FreezeAll", Constraints::FreezeAll, true, true},
};

INSTANTIATE_TEST_SUITE_P(Physics, ConstraintTable, ::testing::ValuesIn(kConstraintCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RotationCase {
    const char* name;
    Constraints constraints;
    bool turnHeld;
    bool afterFirstStep;  // set on a body already in the simulation
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

struct RotationTable : ::testing::TestWithParam<RotationCase>, PhysicsFixture {};

TEST_P(RotationTable, BoxOverALedgeTipsUnlessRotationIsFrozen) {
    // The ledge ends left of the box's centre, so the box lands on its corner and tips over.
    make({"B", std::nullopt, false, {-1.1f, -0.1f}, {2.f, 0.2f}});
    GameObject& o = make({"A", BodyType::Dynamic, false, {0.f, 0.5f}, {0.5f, 0.5f}});
    // Lets the box enter the simulation first, so the constraint has to reach a body that exists
    // already.
    if (GetParam().afterFirstStep) run(1);
    o.getComponent<Rigidbody2D>()->setConstraints(GetParam().constraints);
    // The spin is given after the constraint and turns the box towards the open side. A frozen
    // rotation has to ignore it.
    o.getComponent<Rigidbody2D>()->setAngularVelocity(-45.f);
    run(75);
    float turn = o.transform().rotationZ();
    if (GetParam().turnHeld) {
        EXPECT_NEAR(turn, 0.f, 1e-3f);
        // The ledge's top is at y = 0 and the box is 0.5 high, so it rests at 0.25 although its
        // centre is beyond the edge at x = -0.1.
        EXPECT_NEAR(at(o).y, 0.25f, 0.02f);  // resting on the ledge's edge
    } else {
        EXPECT_GT(std::fabs(turn), 20.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RotationTable,
    ::testing::Values(RotationCase{"Free", Constraints::None, false, false},
                      RotationCase{"FreezeRotation", Constraints::FreezeRotation, true, false},
                      RotationCase{"FreezeRotationLater", Constraints::FreezeRotation, true, true},
                      RotationCase{"FreezeXAndRotationLater",
                                   Constraints::FreezePositionX | Constraints::FreezeRotation, true,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenAxisHoldsAtTheNewPlaceAfterACodeMove) {
    GameObject& o = make({"A", BodyType::Dynamic, false, {0.f, 0.f}});
    o.getComponent<Rigidbody2D>()->setConstraints(Constraints::FreezePositionX);
    run(5);
    // Keeps the height reached so far and changes x alone, the frozen coordinate. Code may still
    // place the object there.
    o.transform().setPosition({4.f, at(o).y});
    o.getComponent<Rigidbody2D>()->setVelocity({-5.f, 0.f});
    run(20);
    // Unfrozen, the velocity would take it 2 to the left in 20 frames. It must stay at 4 and not
    // be drawn back to 0, where the axis was frozen.
    EXPECT_NEAR(at(o).x, 4.f, 1e-3f);
}

struct MassCase {
    const char* name;
    float mover, target;
    friend void PrintTo(const MassCase& c, std::ostream* os) {
        *os << c.name << " (mass " << c.mover << " hits mass " << c.target << ")";
    }
};

struct MassTable : ::testing::TestWithParam<MassCase>, PhysicsFixture {};

// Without gravity both stay on one line. The gap of 1.5 closes at speed 4 in about 19 of the 40
// frames, so the values are read after the hit.
TEST_P(MassTable, HeadOnHitSharesMomentumByMass) {
    physics().setGravity({0.f, 0.f});
    GameObject& a = make({"A", BodyType::Dynamic, false, {-1.f, 0.f}, {0.5f, 0.5f}}, false);
    GameObject& b = make({"B", BodyType::Dynamic, false, {1.f, 0.f}, {0.5f, 0.5f}}, false);
    a.getComponent<Rigidbody2D>()->setMass(GetParam().mover);
    b.getComponent<Rigidbody2D>()->setMass(GetParam().target);
    a.getComponent<Rigidbody2D>()->setVelocity({4.f, 0.f});
    run(40);
    // No restitution: after the hit both move on together.
    float shared = 4.f * GetParam().mover / (GetParam().mover + GetParam().target);
    EXPECT_NEAR(b.getComponent<Rigidbody2D>()->velocity().x, shared, 0.05f);
    EXPECT_NEAR(a.getComponent<Rigidbody2D>()->velocity().x, shared, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, MassTable,
                         ::testing::Values(MassCase{"EqualMasses", 1.f, 1.f},
                                           MassCase{"HeavyMover", 3.f, 1.f},
                                           MassCase{"HeavyTarget", 1.f, 4.f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    BodyType from, to;
    // Expected after the switch; what the body did before depends on its first type.
    bool fallsAfter;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

struct BodyTypeSwitch : ::testing::TestWithParam<SwitchCase>, PhysicsFixture {};

TEST_P(BodyTypeSwitch, TypeSetAtRunTimeDecidesWhetherItFalls) {
    GameObject& o = make({"A", GetParam().from, false, {0.f, 0.f}});
    auto* rb = o.getComponent<Rigidbody2D>();
    run(10);
    // Only a body that starts as dynamic may have moved by now.
    if (GetParam().from != BodyType::Dynamic) {
        EXPECT_EQ(at(o).y, 0.f);
    }
    rb->setBodyType(GetParam().to);
    // Read after the switch, so the motion up to then does not count. Ten frames of fall from rest
    // are about 0.22 down, at a speed of 1.96.
    float y = at(o).y;
    run(10);
    if (GetParam().fallsAfter) {
        EXPECT_LT(at(o).y, y - 0.1f);
        EXPECT_LT(rb->velocity().y, -1.f);
    } else {
        // The body was falling when it became static, so its velocity must not carry it on.
        EXPECT_NEAR(at(o).y, y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BodyTypeSwitch,
    ::testing::Values(SwitchCase{"StaticToDynamic", BodyType::Static, BodyType::Dynamic, true},
                      SwitchCase{"KinematicToDynamic", BodyType::Kinematic, BodyType::Dynamic,
                                 true},
                      SwitchCase{"DynamicToStatic", BodyType::Dynamic, BodyType::Static, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MovingAStaticColliderByCodeMovesIt) {
    GameObject& ground = make(kGround);
    GameObject& there = make({"A", BodyType::Dynamic, false, {10.f, 1.f}});
    GameObject& here = make({"C", BodyType::Dynamic, false, {0.f, 1.f}});
    run(1);  // the ground is in Box2D now
    ground.transform().setPosition({10.f, 0.f});
    // The ray must find the ground at its new place before any step: from y = -5 to its lower side
    // at -0.1 is 4.9.
    auto hit = physics().raycast({10.f, -5.f}, {0.f, 1.f}, 10.f, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "B");
    EXPECT_NEAR(hit->distance, 4.9f, 1e-4f);
    run(60);
    EXPECT_NEAR(at(there).y, 0.2f, 0.02f);                    // landed at the new place
    EXPECT_LT(at(here).y, -1.f);                              // nothing left at the old one
    EXPECT_EQ(calls, (Calls{"B.collide:A", "A.collide:B"}));  // the ground registered first
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithItsAncestorsBody) {
    GameObject& parent = engine.activeScene()->createObject("P");
    parent.transform().setPosition({0.f, 1.f});
    // The parent has the body but no collider; the box on its child is the body's only shape.
    auto& rb = parent.addComponent<Rigidbody2D>();
    GameObject& child = parent.createChild("A");
    child.transform().setLocalPosition({1.f, 0.f, 0.f});
    auto& box = child.addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    child.addComponent<ContactProbe>();
    make({"B", std::nullopt, false, {1.f, 0.f}, {0.5f, 0.2f}});
    // The link to the ancestor's body is there as soon as the collider is added, before a step.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    run(60);
    EXPECT_EQ(calls, kCollision);
    EXPECT_NEAR(at(child).y, 0.2f, 0.02f);
    // The box hangs 1 to the side of its body. The parent staying at x = 0 shows that body and
    // child came down together without turning.
    EXPECT_NEAR(at(parent).x, 0.f, 0.02f);
    EXPECT_NEAR(box.bounds().center().x, 1.f, 0.02f);
}

TEST_F(PhysicsTest, BodyAddedOrParentedLaterTakesItsCollidersAlong) {
    make({"B", std::nullopt, false, {0.f, 0.f}, {4.f, 0.2f}});
    // The collider comes first, the body after it.
    GameObject& a = engine.activeScene()->createObject("A");
    a.transform().setPosition({0.f, 1.f});
    a.addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    a.addComponent<ContactProbe>();
    // For these frames A is a plain collider without a body and has to stay in the air.
    run(2);
    a.addComponent<Rigidbody2D>();
    // A trigger without a body put under a kinematic body: now a pair with a body.
    GameObject& mover = make({"K", BodyType::Kinematic, false, {5.f, 3.f}}, false);
    // T and U overlap from the beginning, but with no body on either side they report nothing.
    GameObject& t = make({"T", std::nullopt, true, {5.f, 0.f}, {0.5f, 0.5f}});
    make({"U", std::nullopt, false, {5.f, 0.f}, {0.5f, 0.5f}});
    run(2);
    EXPECT_TRUE(calls.empty()) << calls.front();
    t.setParent(&mover);
    // Set again after the change of parent, so that T is at U's place in the world wherever the
    // new parent stands.
    t.transform().setPosition({5.f, 0.f});
    run(60);
    // T and U meet in the next step, while A is still falling. B leads its pair because its
    // collider registered before A's.
    EXPECT_EQ(calls, (Calls{"T.enter:U", "U.enter:T", "B.collide:A", "A.collide:B"}));
    EXPECT_NEAR(at(a).y, 0.2f, 0.02f);
}

TEST_F(PhysicsTest, ScalingOrShiftingAColliderByCodeReshapesIt) {
    GameObject& ground = make({"B", std::nullopt, false, {0.f, 0.f}, {1.f, 0.2f}});
    GameObject& a = make({"A", BodyType::Dynamic, false, {3.f, 1.f}});
    GameObject& c = make({"C", BodyType::Dynamic, false, {-3.f, 1.f}}, false);
    GameObject& foot = c.createChild("Foot");
    foot.addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    run(1);
    // A and C stand at x = 3 and -3, beyond the ground's first reach of 0.5 to each side. They can
    // land only if the new scale arrives in the physics.
    ground.transform().setLocalScale({10.f, 1.f, 1.f});  // now reaches x = +-5
    c.getComponent<BoxCollider2D>()->setEnabled(false);
    foot.transform().setLocalPosition({0.f, -0.5f, 0.f});  // the body stands on its foot
    run(60);
    EXPECT_NEAR(at(a).y, 0.2f, 0.02f);
    // Counted up from the ground's top: 0.1, half the foot's height 0.1, and 0.5 from the foot to
    // the body, which makes 0.7.
    EXPECT_NEAR(at(c).y, 0.7f, 0.02f);
}

TEST_F(PhysicsTest, CopiesOfATemplateSimulateIndependently) {
    GameObject& prefab = engine.activeScene()->createTemplate("Crate");
    prefab.addComponent<Rigidbody2D>();
    prefab.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    GameObject* one = engine.instantiate(prefab, nullptr, {0.f, 0.f}, {});
    GameObject* two = engine.instantiate(prefab, nullptr, {5.f, 0.f}, {});
    // Counted before a step has run: copies are registered as they are made.
    EXPECT_EQ(physics().stats().bodies, 2);  // the template takes no part
    // Each copy is changed in its own way, one by velocity and one by gravity, so shared state
    // would show in the other or in the template.
    one->getComponent<Rigidbody2D>()->setVelocity({2.f, 0.f});
    two->getComponent<Rigidbody2D>()->setGravityScale(0.f);
    run(25);
    // 25 frames at speed 2 are 2 * 0.5 = 1.
    EXPECT_NEAR(at(*one).x, 1.f, 1e-3f);
    EXPECT_LT(at(*one).y, -0.5f);
    EXPECT_NEAR(at(*two).x, 5.f, 1e-6f);
    EXPECT_NEAR(at(*two).y, 0.f, 1e-6f);
    // The template has neither fallen nor taken over what was set on a copy.
    EXPECT_EQ(prefab.transform().position(), Vec3());
    EXPECT_EQ(prefab.getComponent<Rigidbody2D>()->gravityScale(), 1.f);
    EXPECT_EQ(one->getComponent<BoxCollider2D>()->attachedRigidbody(),
              one->getComponent<Rigidbody2D>());

    // A copy of a live object takes its velocity and gets a body of its own.
    GameObject* three = engine.instantiate(*one);
    EXPECT_NEAR(three->getComponent<Rigidbody2D>()->velocity().x, 2.f, 1e-3f);
    engine.destroy(*one);
    run(5);
    // The second and third copies remain. A body shared with the destroyed one would be gone now.
    EXPECT_EQ(physics().stats().bodies, 2);
    // The copied speed was about -4.9. Starting from rest, five frames would reach only about -1,
    // so this shows that the vertical motion was copied too.
    EXPECT_LT(three->getComponent<Rigidbody2D>()->velocity().y, -4.f);
}

// --- the Box2D boundary ----------------------------------------------------------------------

TEST_F(PhysicsTest, TriggersMovedByCodeStayOutOfBox2D) {
    for (int i = 0; i < 50; ++i) make({"T", std::nullopt, true, {i * 1.f, 0.f}}, false);
    // Has a body, but as a trigger that is moved by its velocity it needs nothing from Box2D.
    GameObject& k = make({"K", BodyType::Kinematic, true, {0.f, 3.f}}, false);
    k.getComponent<Rigidbody2D>()->setVelocity({1.f, 0.f});
    run(50);
    EXPECT_EQ(physics().stats().box2dBodies, 0);
    EXPECT_EQ(physics().stats().box2dFixtures, 0);
    EXPECT_NEAR(at(k).x, 1.f, 1e-4f);  // moved by its velocity all the same
    // A solid collider does enter Box2D, on its own static body or on its Rigidbody2D's body.
    make({"S", std::nullopt, false, {0.f, -3.f}}, false);
    make({"D", BodyType::Dynamic, false, {0.f, -6.f}}, false);
    run(1);
    EXPECT_EQ(physics().stats().box2dBodies, 2);
    EXPECT_EQ(physics().stats().box2dFixtures, 2);
    // Making the kinematic body's trigger solid gives it a Box2D body, keeping its motion.
    float x = at(k).x;
    k.getComponent<BoxCollider2D>()->setTrigger(false);
    run(50);
    EXPECT_EQ(physics().stats().box2dBodies, 3);
    // 50 frames at speed 1 are 1 unit. The same distance before, during and after the time in
    // Box2D shows that no motion is lost in either change.
    EXPECT_NEAR(at(k).x, x + 1.f, 1e-3f);
    // And back: the Box2D body goes, the motion stays.
    k.getComponent<BoxCollider2D>()->setTrigger(true);
    run(50);
    EXPECT_EQ(physics().stats().box2dBodies, 2);
    EXPECT_NEAR(at(k).x, x + 2.f, 1e-3f);
}

// --- what Box2D is handed ----------------------------------------------------------------------

// How a support under a resting body is moved by code.
enum class Support { LoneCollider, ChildOfMovedParent, StaticBody, KinematicBody };

struct SupportCase {
    const char* name;
    Support kind;
    friend void PrintTo(const SupportCase& c, std::ostream* os) { *os << c.name; }
};

struct SupportTable : ::testing::TestWithParam<SupportCase>, PhysicsFixture {
    // A 1 x 0.2 support at the origin and the object that code moves to move it.
    GameObject& support() {
        // Returns the object to move, which for the child case is the parent: the collider is then
        // moved through its ancestor and its own local position stays the same.
        switch (GetParam().kind) {
            case Support::LoneCollider:
                return make({"B", std::nullopt, false, {}, {1.f, 0.2f}}, false);
            case Support::ChildOfMovedParent: {
                GameObject& parent = engine.activeScene()->createObject("P");
                GameObject& child = parent.createChild("B");
                child.addComponent<BoxCollider2D>(Vec2{1.f, 0.2f});
                return parent;
            }
            case Support::StaticBody:
                return make({"B", BodyType::Static, false, {}, {1.f, 0.2f}}, false);
            case Support::KinematicBody:
                return make({"B", BodyType::Kinematic, false, {}, {1.f, 0.2f}}, false);
        }
        // Covers a kind that no case handles; the function returns a reference and cannot end
        // without one.
        throw std::logic_error("unknown support");
    }
};

// Once everything rests, marking transforms changed without moving them hands Box2D nothing and
// steps it no more; a real move reaches Box2D before the very next step.
TEST_P(SupportTable, UnmovedHandsNothingAndAMoveIsFollowedOnTheNextStep) {
    GameObject& moved = support();
    GameObject& resting = make({"A", BodyType::Dynamic, false, {0.f, 0.3f}}, false);
    make({"C", std::nullopt, false, {-3.f, 0.f}, {1.f, 0.2f}}, false);  // a bystander
    run(150);  // long enough to fall asleep
    // A copy, taken once all is at rest, so that later counters can be compared with it.
    const PhysicsStats before = physics().stats();
    for (int i = 0; i < 30; ++i) {
        // Writing the same position back marks the transform as changed. The physics has to
        // compare the values before it passes anything on.
        moved.transform().setPosition(moved.transform().position());  // changed, not moved
        engine.step(kStep);
    }
    EXPECT_EQ(physics().stats().box2dMoves, before.box2dMoves);
    // An unchanged step count means that Box2D was not run at all while everything slept.
    EXPECT_EQ(physics().stats().box2dSteps, before.box2dSteps);
    EXPECT_NEAR(at(resting).y, 0.2f, 0.02f);
    EXPECT_EQ(resting.getComponent<Rigidbody2D>()->velocity().y, 0.f);  // still asleep

    moved.transform().setPosition({10.f, 0.f});
    engine.step(kStep);  // one physics step: the support is gone, the body falls freely
    EXPECT_GT(physics().stats().box2dMoves, before.box2dMoves);
    // Exactly one step of gravity, about -0.196. A move that reached Box2D one step late would
    // leave the body asleep at 0.
    EXPECT_NEAR(resting.getComponent<Rigidbody2D>()->velocity().y, -kG * kStep, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, SupportTable,
                         ::testing::Values(SupportCase{"LoneCollider", Support::LoneCollider},
                                           SupportCase{"ChildOfMovedParent",
                                                       Support::ChildOfMovedParent},
                                           SupportCase{"StaticBody", Support::StaticBody},
                                           SupportCase{"KinematicBody", Support::KinematicBody}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lone solid collider moved while no dynamic body is near reaches Box2D once one comes: bodies
// dropped later land where it is now and fall through where it was.
TEST_F(PhysicsTest, ColliderMovedFarFromBodiesIsThereWhenOneComesAndGoneWhereItWas) {
    // Two kinds of lone collider: the ground is moved itself, the ledge through its parent.
    GameObject& ground = make({"G", std::nullopt, false, {}, {4.f, 0.2f}}, false);
    GameObject& course = engine.activeScene()->createObject("Course");
    GameObject& ledge = course.createChild("H");
    ledge.transform().setLocalPosition({20.f, 0.f, 0.f});
    ledge.addComponent<BoxCollider2D>(Vec2{4.f, 0.2f});
    // Keeps a dynamic body in the world, without gravity and far from both colliders, so it is
    // distance and not the lack of bodies that holds the moves back.
    GameObject& far = make({"F", BodyType::Dynamic, false, {200.f, 0.f}}, false);
    far.getComponent<Rigidbody2D>()->setGravityScale(0.f);
    run(1);
    // Taken after the first step, which brings the colliders in, so that just the moves from here
    // on are counted.
    const int64_t moves = physics().stats().box2dMoves;
    for (int i = 0; i < 40; ++i) {
        moveBy(ground, {1.f, 0.f});  // to x = 40
        moveBy(course, {1.f, 0.f});  // the ledge to x = 60
        engine.step(kStep);
    }
    EXPECT_EQ(physics().stats().box2dMoves, moves);  // nothing was near enough to care
    // Still creeping on: first where they were (nothing may hold a body there), then where
    // they are now.
    auto creep = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Small enough not to matter, 0.04 over 40 frames against a half width of 2, but the
            // colliders still move in each frame while the new body comes near.
            moveBy(ground, {0.001f, 0.f});
            moveBy(course, {0.001f, 0.f});
            engine.step(kStep);
        }
    };
    for (float x : {0.f, 20.f}) {
        GameObject& o = make({"A", BodyType::Dynamic, false, {x, 1.f}}, false);
        creep(40);
        // Free fall over 40 frames is about 3.2. A stale copy of the collider at its first place
        // would have stopped the body at 0.2.
        EXPECT_LT(at(o).y, -1.f) << "x " << x;
    }
    for (float x : {40.f, 60.f}) {
        GameObject& o = make({"A", BodyType::Dynamic, false, {x, 1.f}}, false);
        creep(40);
        EXPECT_NEAR(at(o).y, 0.2f, 0.02f) << "x " << x;
    }
}

struct BoundsCase {
    const char* name;
    Vec3 scale;
    float turn;  // degrees
    Vec3 parentScale;
    // Lower left corner, width and height in world units. Width and height stay positive even
    // where a scale is negative.
    Rect expected;
};

TEST_F(PhysicsTest, BoundsFollowScaleMirroringAndTurns) {
    // All cases use a box of 1 by 0.5 on a child object. A quarter turn swaps its width and
    // height, and the parent's scale of 3 widens it from 1 to 3, so x starts at -1.5.
    const BoundsCase cases[] = {
        {"plain", {1, 1, 1}, 0.f, {1, 1, 1}, {-0.5f, -0.25f, 1.f, 0.5f}},
        {"scaled", {2, 2, 1}, 0.f, {1, 1, 1}, {-1.f, -0.5f, 2.f, 1.f}},
        {"mirrored", {-2, 2, 1}, 0.f, {1, 1, 1}, {-1.f, -0.5f, 2.f, 1.f}},
        {"turned a quarter", {1, 1, 1}, 90.f, {1, 1, 1}, {-0.25f, -0.5f, 0.5f, 1.f}},
        {"parent scale", {1, 1, 1}, 0.f, {3, -1, 1}, {-1.5f, -0.25f, 3.f, 0.5f}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.activeScene()->createObject("P");
        parent.transform().setLocalScale(c.parentScale);
        GameObject& o = parent.createChild("C");
        o.transform().setLocalScale(c.scale);
        o.transform().setLocalEulerAngles({0.f, 0.f, c.turn});
        auto& box = o.addComponent<BoxCollider2D>(Vec2{1.f, 0.5f});
        // Read straight after the collider was added: the bounds come from the transforms as they
        // are and need no step.
        Rect b = box.bounds();
        EXPECT_NEAR(b.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(b.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(b.w, c.expected.w, 1e-5f);
        EXPECT_NEAR(b.h, c.expected.h, 1e-5f);
        engine.destroy(parent);
    }
}

}  // namespace

// --- changes made by code while the only motion is a falling body -----------------------------

// A body falls for a while with nothing else moving (the steps in which only its own write-back
// changed anything), then code changes one collider to stand in its way; the meeting must be
// reported.
struct QuietChangeCase {
    const char* name;
    bool footOnChild;  // the faller's collider sits on a child object
    BodyCase other;    // starts out of the faller's way
    // A plain function, so an entry can work only on the object it is handed.
    void (*change)(GameObject& other);
    Calls expected;
};

struct QuietChange : ::testing::TestWithParam<QuietChangeCase>, PhysicsFixture {};

const QuietChangeCase kQuietChanges[] = {
    {"TriggerMovedIntoThePath",
     false,
     {"B", std::nullopt, true, {5.f, 0.f}, {1.f, 0.5f}},
     [](GameObject& o) {
         // Puts the trigger below the falling box while the box is still above it.
         o.transform().setPosition({0.f, 0.f, 0.f});
     },
     {"A.enter:B", "B.enter:A"}},
    {"TriggerGrownIntoThePath",
     false,
     {"B", std::nullopt, true, {1.5f, 0.f}, {1.f, 0.5f}},
     [](GameObject& o) {
         // Its centre stays at x = 1.5. With a width of 4 the left side moves from 1 to -0.5 and
         // so comes under the box at x = 0.
         o.getComponent<BoxCollider2D>()->setSize({4.f, 0.5f});
     },
     {"A.enter:B", "B.enter:A"}},
    {"GroundMovedUnderIt",
     false,
     {"B", std::nullopt, false, {8.f, 0.f}, {4.f, 0.2f}},
     [](GameObject& o) {
         // From x = 8, where the ground reached no further left than 6, to right under the box.
         o.transform().setPosition({0.f, 0.f, 0.f});
     },
     {"A.collide:B", "B.collide:A"}},
    {"TriggerMovedIntoTheChildsPath",
     true,
     {"B", std::nullopt, true, {5.f, 0.f}, {1.f, 0.5f}},
     [](GameObject& o) {
         // Same move as in the first case, but the box it has to meet belongs to a body on the
         // parent object.
         o.transform().setPosition({0.f, 0.f, 0.f});
     },
     {"A.enter:B", "B.enter:A"}},
};

TEST_P(QuietChange, TakesEffect) {
    const QuietChangeCase& c = GetParam();
    GameObject* faller = nullptr;
    if (c.footOnChild) {
        GameObject& body = engine.activeScene()->createObject("Body");
        body.transform().setPosition({0.f, 4.f});
        body.addComponent<Rigidbody2D>();
        // The child carries collider and probe, so the calls name it A, like the faller in the
        // other cases.
        faller = &body.createChild("A");
        faller->addComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
        faller->addComponent<ContactProbe>();
    } else {
        faller = &make({"A", BodyType::Dynamic, false, {0.f, 4.f}});
    }
    GameObject& other = make(c.other);
    // After 30 frames the box has come from 4 down to about 2.2, still well above everything that
    // will be put in its way.
    run(30);  // falling, nothing met
    ASSERT_TRUE(calls.empty()) << calls.front();
    // Makes sure that the change comes in time; a box already below 0.6 would not prove anything.
    ASSERT_GT(at(*faller).y, 0.6f);
    c.change(other);
    run(60);
    // Fatal, because the comparison below takes that many entries from the front of the list.
    ASSERT_GE(calls.size(), c.expected.size());
    // Compares the beginning alone: a box that falls on through a trigger adds its exit calls
    // later.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + static_cast<long>(c.expected.size())),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, QuietChange, ::testing::ValuesIn(kQuietChanges),
                         [](const auto& info) { return std::string(info.param.name); });
