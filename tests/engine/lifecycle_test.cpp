// Lifecycle order, deferred destruction, handles, copies of templates and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

using namespace engine;

namespace {

// Every probe in a test writes here, so the order of entries is the order of calls across all
// objects. It is global, so it outlives the engine of a single test and has to be emptied between
// tests.
std::vector<std::string> journal;

/// Writes every lifecycle call into the journal as "<label>.<call>".
struct ProbeData {
    // Part of the data struct, so a copy takes it over: a template labelled "copy" yields copies
    // that write "copy.awake".
    std::string label = "p";
    Ref<GameObject> other;  // handle the copy tests look at
};

class Probe : public ComponentWith<ProbeData> {
public:
    Probe() = default;
    // The label is a member of the base, which a derived class's initializer list cannot name, so
    // it is assigned in the body.
    explicit Probe(std::string name) { label = std::move(name); }
    void awake() override { journal.push_back(label + ".awake"); }
    void onEnable() override { journal.push_back(label + ".enable"); }
    void start() override { journal.push_back(label + ".start"); }
    void update() override { journal.push_back(label + ".update"); }
    void onDisable() override { journal.push_back(label + ".disable"); }
    void onDestroy() override { journal.push_back(label + ".destroy"); }
};

/// Creates a copy of its template in its first update.
struct SpawnerData {
    // Must be set by the scene builder before the first update, which dereferences it without a
    // check.
    Ref<GameObject> prefab;
};

class Spawner : public ComponentWith<SpawnerData> {
public:
    // Runtime state, kept outside the data struct. It limits the spawner to one copy, however many
    // frames run.
    bool done = false;
    void update() override {
        if (done) return;
        // Set before the copy is made, so a throwing instantiate would not be tried again in the
        // next frame.
        done = true;
        Engine::current().instantiate(*prefab);
    }
};

// Throws on each update, so a test sees one exception for each frame it steps.
class Thrower : public Component {
public:
    void update() override { throw std::runtime_error("boom"); }
};

// GoogleTest builds a new fixture for each test, so scenes and registrations do not carry over.
// The engine member is destroyed after TearDown, and whatever that still writes to the journal is
// cleared by the next SetUp.
struct LifecycleTest : ::testing::Test {
    void SetUp() override {
        journal.clear();
        Log::setStderr(false);
    }
    void TearDown() override { Log::setStderr(true); }
    Engine engine;
};

// Hands over the entries and leaves the journal empty, so each expectation sees just the calls
// made since the previous take.
std::vector<std::string> take() { return std::exchange(journal, {}); }

}  // namespace

TEST_F(LifecycleTest, SceneLoadCallsAwakeEnableThenStartThenUpdate) {
    engine.sceneRegistry().add("S", [](Scene& s) {
        auto& a = s.createObject("A");
        a.addComponent<Probe>("a");
        a.createChild("B").addComponent<Probe>("b");
        auto& off = s.createObject("Off");
        // Switched off before the probe is added, so the load gives "off" no calls at all.
        off.setActive(false);
        off.addComponent<Probe>("off");
    });
    // The second argument is the additive flag: false replaces what is loaded. The builder has not
    // run when this returns.
    engine.loadSceneAsync("S", false);
    EXPECT_TRUE(take().empty());  // nothing happens before the next frame
    engine.step(0.1);
    // Awake and enable come in pairs, object by object and parent before child. Both starts
    // follow, and no update runs before the last start.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start",
                                                "a.update", "b.update"}));
    // An object inactive at load gets its first calls when it is first activated.
    GameObject* off = nullptr;
    // The roots are searched by hand because findByName does not see inactive objects.
    for (auto& r : engine.activeScene()->roots())
        if (r->name() == "Off") off = r.get();
    ASSERT_NE(off, nullptr);
    off->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"off.awake", "off.enable"}));
    engine.step(0.1);
    // The late object starts before any update of the frame, while a and b do not start again. Its
    // update comes last because it was created last.
    EXPECT_EQ(take(), (std::vector<std::string>{"off.start", "a.update", "b.update", "off.update"}));
}

TEST_F(LifecycleTest, CopyMadeDuringAFrameWakesAtOnceAndStartsNextFrame) {
    engine.sceneRegistry().add("S", [](Scene& s) {
        auto& prefab = s.createTemplate("Prefab");
        prefab.addComponent<Probe>("copy");
        // The spawner's update runs in the same frame as the load, so the copy is made in the
        // middle of that first frame.
        s.createObject("Spawner").addComponent<Spawner>().prefab = &prefab;
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    // The template itself never gets a call; the copy wakes inside the spawner's update.
    EXPECT_EQ(take(), (std::vector<std::string>{"copy.awake", "copy.enable"}));
    engine.step(0.1);
    // The spawner's flag prevents a second copy, so these two entries belong to the copy from the
    // first frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"copy.start", "copy.update"}));
}

TEST_F(LifecycleTest, DeactivationCallsDisableAndTheEnabledFlagStopsUpdates) {
    engine.sceneRegistry().add("S", [](Scene& s) { s.createObject("A").addComponent<Probe>("a"); });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    engine.step(0.1);
    // Drops the calls from loading, so the expectations below hold just what the switching causes.
    take();
    GameObject* a = engine.findByName("A");
    a->setActive(false);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(engine.findByName("A"), nullptr);  // finding sees active objects only
    engine.step(0.1);
    // The frame stepped while the object was off adds no "a.update".
    EXPECT_EQ(take(), (std::vector<std::string>{"a.disable"}));
    a->setActive(true);
    a->getComponent<Probe>()->setEnabled(false);
    engine.step(0.1);
    // Coming back gives neither a second awake nor a second start. Disabling the component before
    // the step means the frame has nothing to update.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.enable", "a.disable"}));
}

// What stopped updating (deactivated, disabled, or first activated later) updates again once
// switched back on, in scene order, however the switching and other changes interleave.
TEST_F(LifecycleTest, ObjectsSwitchedOffAndOnUpdateAgainInSceneOrder) {
    engine.sceneRegistry().add("S", [](Scene& s) {
        for (const char* name : {"A", "B", "C", "D"}) s.createObject(name).addComponent<Probe>(name);
        GameObject& late = s.createObject("Late");
        late.setActive(false);
        // Added after the object was switched off, so this probe has not woken when the test later
        // activates it.
        late.addComponent<Probe>("Late");
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    engine.step(0.1);
    take();
    // Steps one frame and returns just the update entries, so the enable, disable and start calls
    // caused by switching do not clutter the comparison.
    auto updates = [&] {
        engine.step(0.1);
        std::vector<std::string> out;
        // ".update" has 7 characters. The size check comes first because size() - 7 is unsigned
        // and would wrap for a shorter entry; "A.update" has 8 and is compared from position 1.
        for (const std::string& j : take())
            if (j.size() > 7 && j.compare(j.size() - 7, 7, ".update") == 0) out.push_back(j);
        return out;
    };
    GameObject& a = *engine.findByName("A");
    GameObject& c = *engine.findByName("C");
    Probe& d = *engine.findByName("D")->getComponent<Probe>();
    // A goes off as a whole object and D through its component's flag, so both ways of stopping
    // updates are covered.
    a.setActive(false);
    d.setEnabled(false);
    EXPECT_EQ(updates(), (std::vector<std::string>{"B.update", "C.update"}));
    a.setActive(true);  // back with nothing else changed in between
    EXPECT_EQ(updates(), (std::vector<std::string>{"A.update", "B.update", "C.update"}));
    c.setActive(false);
    // Another object wakes while C is off: the lists are built again without C.
    engine.activeScene()->roots().back()->setActive(true);
    // The last root is Late, the last one created. It starts and updates within this one frame.
    EXPECT_EQ(updates(), (std::vector<std::string>{"A.update", "B.update", "Late.update"}));
    c.setActive(true);
    d.setEnabled(true);
    // C and D were both off when the lists were built again, yet they return to their places ahead
    // of Late instead of at the end.
    EXPECT_EQ(updates(), (std::vector<std::string>{"A.update", "B.update", "C.update", "D.update",
                                                   "Late.update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine.sceneRegistry().add("S", [](Scene& s) {
        auto& a = s.createObject("A");
        a.addComponent<Probe>("a");
        a.createChild("Child").addComponent<Probe>("c");
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    engine.step(0.1);
    take();
    GameObject* a = engine.findByName("A");
    Ref<GameObject> handle(a);
    // A handle to a component of the child, to show that destroying the parent ends the whole tree
    // and its components.
    Ref<Probe> child(a->findChild("Child")->getComponent<Probe>());
    // Never assigned, so the test can tell an empty handle from one whose object was destroyed.
    Ref<GameObject> never;
    engine.destroy(*a);
    EXPECT_TRUE(handle.alive());  // still there until the frame ends
    engine.step(0.1);
    // The object still gets the frame's update after destroy was called. Then the whole tree is
    // disabled before any part of it is destroyed, parent before child in both passes.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "c.update", "a.disable", "c.disable", "a.destroy",
                                                "c.destroy"}));
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(handle.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_FALSE(never.destroyed());
    EXPECT_FALSE(never.isSet());
    // Going through the arrow throws where get() returns null. The cast to void drops the unused
    // result.
    EXPECT_THROW((void)handle->name(), MissingReference);
}

TEST_F(LifecycleTest, HandlesToADestroyedObjectStayNoneWhenItsStorageServesNewObjects) {
    // Destroyed objects and components give their storage back for the next ones of their
    // size, so a new object may sit exactly where a destroyed one sat: handles must still tell
    // them apart.
    engine.sceneRegistry().add("S", [](Scene& s) { s.createObject("A").addComponent<Probe>("a"); });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    GameObject* a = engine.findByName("A");
    Ref<GameObject> oldObject(a);
    Ref<Probe> oldProbe(a->getComponent<Probe>());
    engine.destroy(*a);
    // Destruction is deferred, so the storage is not free for reuse until this step has run.
    engine.step(0.1);
    std::vector<Ref<Probe>> fresh;
    // Several objects of the same size make it likely that one takes the freed storage. The checks
    // hold whether or not that happens.
    for (int i = 0; i < 8; ++i) {
        GameObject& o = engine.activeScene()->createObject("A");
        // The new objects also share the old one's name, so neither address nor name sets them
        // apart from it.
        fresh.emplace_back(o.addComponent<Probe>("n"));
    }
    EXPECT_EQ(oldObject.get(), nullptr);
    EXPECT_EQ(oldProbe.get(), nullptr);
    EXPECT_TRUE(oldProbe.destroyed());
    for (const auto& r : fresh) EXPECT_TRUE(r.alive());
    // Lookups see only the new objects.
    EXPECT_EQ(engine.findByName("A"), &fresh.front()->gameObject());
}

TEST_F(LifecycleTest, CopyRemapsHandlesInsideTheTreeAndKeepsOutsideOnes) {
    // Filled in by the builder, which runs inside the first step, so it stays null until then.
    GameObject* outside = nullptr;
    Ref<GameObject> prefabRef;
    engine.sceneRegistry().add("S", [&](Scene& s) {
        outside = &s.createObject("Outside");
        auto& prefab = s.createTemplate("Prefab");
        auto& child = prefab.createChild("Child");
        auto& rootProbe = prefab.addComponent<Probe>("root");
        rootProbe.other = &child;  // inside the tree
        child.addComponent<Probe>("child").other = outside;  // outside the tree
        child.setActive(false);
        prefabRef = &prefab;
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    engine.step(0.1);
    GameObject* copy = engine.instantiate(*prefabRef);
    ASSERT_NE(copy, nullptr);
    GameObject* copyChild = copy->findChild("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, prefabRef->findChild("Child"));
    // The root's handle pointed at the template's child and now points at the copy's own child.
    EXPECT_EQ(copy->getComponent<Probe>()->other.get(), copyChild);
    // The target lies outside the copied tree, so the handle still names the same object.
    EXPECT_EQ(copyChild->getComponent<Probe>()->other.get(), outside);
    EXPECT_FALSE(copyChild->activeSelf());  // the copy keeps the source's active flags
    EXPECT_TRUE(prefabRef->isTemplate());
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_NE(copy->instanceId(), prefabRef->instanceId());
}

// Scene data (the struct) against runtime state (the rest) when a live object is copied.
struct CounterData {
    int step = 1;
    Ref<GameObject> target;
};

// Fields declared here, outside CounterData, are not carried into a copy; the step and the target
// are.
struct StepCounter : ComponentWith<CounterData> {
    int count = 0;  // runtime state
    // Minus one means awake has not run. Awake stores the count it finds, which would reveal a
    // count copied from the source.
    int wokeWith = -1;
    void awake() override { wokeWith = count; }
    void update() override { count += step; }
};

TEST_F(LifecycleTest, ACopyOfALiveObjectKeepsTheSceneDataAndStartsItsRuntimeStateFresh) {
    Ref<GameObject> live;
    engine.sceneRegistry().add("S", [&](Scene& s) {
        GameObject& o = s.createObject("Live");
        auto& c = o.addComponent<StepCounter>();
        c.step = 5;
        c.target = &o.createChild("Inside");
        live = &o;
    });
    engine.loadSceneAsync("S", false);
    // The first frame already updates, so four frames bring the count to 4 x 5 = 20.
    for (int i = 0; i < 4; ++i) engine.step(0.1);
    auto* source = live->getComponent<StepCounter>();
    // Without a non-zero count here, the zero expected of the copy would prove nothing.
    ASSERT_GT(source->count, 0);
    // Disabled before copying to show that the enabled flag travels with the scene data.
    source->setEnabled(false);

    GameObject* copy = engine.instantiate(*live);
    auto* c = copy->getComponent<StepCounter>();
    EXPECT_EQ(c->step, 5);
    EXPECT_EQ(c->target.get(), copy->findChild("Inside"));
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->count, 0);     // not the source's count
    // Zero and not -1, so awake did run on the copy although its component is disabled.
    EXPECT_EQ(c->wokeWith, 0);  // fresh when it woke
}

TEST_F(LifecycleTest, ReplacingLoadsKeepOnlyPersistentObjectsAndAdditiveLoadsKeepScenes) {
    engine.sceneRegistry().add("A", [](Scene& s) {
        s.createObject("Keep").addComponent<Probe>("keep");
        s.createObject("Drop").addComponent<Probe>("drop");
    });
    engine.sceneRegistry().add("B", [](Scene& s) { s.createObject("InB").addComponent<Probe>("b"); });
    engine.loadSceneAsync("A", false);
    engine.step(0.1);
    engine.step(0.1);
    // Marked while scene A is loaded; the mark matters at the replacing load further down.
    engine.dontDestroyOnLoad(*engine.findByName("Keep"));
    take();

    // True loads additively: A's objects stay beside B's, and A remains the active scene.
    engine.loadSceneAsync("B", true);
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_NE(engine.findByName("Drop"), nullptr);
    EXPECT_NE(engine.findByName("InB"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "A");

    // The returned handle reports completion, which comes with the next step and not with the
    // request.
    auto load = engine.loadSceneAsync("B", false);
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->done());
    engine.step(0.1);
    EXPECT_TRUE(load->done());
    EXPECT_NE(engine.findByName("Keep"), nullptr);
    EXPECT_EQ(engine.findByName("Drop"), nullptr);
    EXPECT_NE(engine.findByName("InB"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_TRUE(engine.isPersistent(*engine.findByName("Keep")));
}

TEST_F(LifecycleTest, HeldBackLoadActivatesOnlyWhenAllowed) {
    engine.sceneRegistry().add("A", [](Scene& s) { s.createObject("InA"); });
    auto load = engine.loadSceneAsync("A", false);
    load->setAllowActivation(false);
    for (int i = 0; i < 3; ++i) engine.step(0.1);
    EXPECT_FALSE(load->done());
    // The progress rests at 0.9 while activation is held back, however many frames pass.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    load->setAllowActivation(true);
    engine.step(0.1);
    EXPECT_TRUE(load->done());
    EXPECT_EQ(engine.activeSceneName(), "A");
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndChangesNothing) {
    LogCapture capture;
    engine.sceneRegistry().add("A", [](Scene& s) { s.createObject("InA"); });
    engine.loadSceneAsync("A", false);
    engine.step(0.1);
    engine.step(0.1);
    // The asynchronous form reports an unknown name by returning null. The other form returns
    // nothing the test looks at, so the log and the active scene have to show the result.
    EXPECT_EQ(engine.loadSceneAsync("Nope", false), nullptr);
    engine.loadScene("Nope", false);
    engine.step(0.1);
    EXPECT_EQ(engine.activeSceneName(), "A");
    EXPECT_TRUE(capture.contains("Nope"));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAsOneLineAndOthersGoOn) {
    LogCapture capture;
    engine.sceneRegistry().add("S", [](Scene& s) {
        // T is created before A, so its exception comes before A's update in the same frame.
        s.createObject("T").addComponent<Thrower>();
        s.createObject("A").addComponent<Probe>("a");
    });
    engine.loadSceneAsync("S", false);
    engine.step(0.1);
    auto lines = capture.lines();
    // One step means one throw, so a second line would mean the message was split or logged twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
    EXPECT_NE(lines[0].find("update"), std::string::npos);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.update"), journal.end());
}

TEST(FrameLoopTest, FrameTimeIsCappedAndFixedStepsFollowTheAccumulator) {
    struct Counter : Component {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    Engine engine;
    engine.sceneRegistry().add("S", [](Scene& s) { s.createObject("C").addComponent<Counter>(); });
    engine.loadSceneAsync("S", false);
    // Frames of zero length load the scene without adding time to the accumulator.
    engine.step(0.0);
    engine.step(0.0);
    auto* c = engine.findObjectOfType<Counter>();
    ASSERT_NE(c, nullptr);
    // The cases fit a fixed step of 0.02 s: 0.1 s gives 5 steps. Two seconds are capped to 1/3 s,
    // which holds 16 whole steps. Half speed leaves 0.05 s, or 2.5 steps. A scale of zero stops
    // time altogether.
    struct Case { double elapsed; float scale; float expectDt; int expectFixed; };
    for (Case k : {Case{0.1, 1.f, 0.1f, 5}, Case{2.0, 1.f, 1.f / 3.f, 16}, Case{0.1, 0.5f, 0.05f, 3},
                   Case{0.1, 0.f, 0.f, 0}}) {
        engine.setTimeScale(k.scale);
        int before = c->fixed;
        engine.step(k.elapsed);
        EXPECT_NEAR(engine.deltaTime(), k.expectDt, 1e-6) << k.elapsed << " x " << k.scale;
        // Fractions carry over in the accumulator, so allow one step of slack.
        EXPECT_NEAR(c->fixed - before, k.expectFixed, 1) << k.elapsed << " x " << k.scale;
    }
}

TEST_F(LifecycleTest, ALoadRequestedDuringAFrameActivatesAtTheNextFrame) {
    struct Loader : Component {
        // Kept so that update asks for the load once, and so that the test can reach its handle.
        std::shared_ptr<SceneLoad> load;
        void update() override {
            if (!load) load = Engine::current().loadSceneAsync("B", false);
        }
    };
    engine.sceneRegistry().add("A", [](Scene& s) { s.createObject("L").addComponent<Loader>(); });
    engine.sceneRegistry().add("B", [](Scene& s) { s.createObject("InB"); });
    engine.loadSceneAsync("A", false);
    engine.step(0.1);
    // The shared pointer is copied because the Loader goes away when B replaces A, while the
    // handle is still needed.
    auto load = engine.findObjectOfType<Loader>()->load;
    ASSERT_TRUE(load);
    // The request came during the previous frame's updates, and that frame finished with A still
    // active.
    EXPECT_EQ(engine.activeSceneName(), "A");
    engine.step(0.1);
    EXPECT_TRUE(load->done());
    EXPECT_EQ(engine.activeSceneName(), "B");
}
