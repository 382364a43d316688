/*
 * Checks three ways of reaching a single shared object: one made on first request, a slot filled
 * by scene components as they are created, and a lookup that searches the scene and keeps what it
 * found. The scene-bound tests share a fixture that owns an engine and registers small scenes by
 * name; a test loads one, steps frames by hand and then reads the slot. The slots are reached
 * through static calls rather than through the engine, so the fixture clears them after each test.
 */
#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "support/scene_slots.h"

namespace {

/// A headless engine with fixed steps, for the scene-bound slots.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.seed = 7;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setRenderingEnabled(false);
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::setStderr(true);
    }
    engine::Engine& engine() { return *engine_; }
    void step(int frames = 1) {
        // Every frame advances by the same 0.25, so results depend on the number of steps and not
        // on the clock.
        for (int i = 0; i < frames; ++i) engine_->step(0.25);
    }
    /// Loads `name` and runs the frame that activates it.
    void loadNow(const std::string& name) {
        engine_->loadSceneAsync(name, false);
        step();
        // A failed ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_EQ(engine_->activeSceneName(), name);
    }

    std::unique_ptr<engine::Engine> engine_;
};

struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
    int value = 0;
};

TEST(SingletonTest, FirstCallMakesTheOneInstance) {
    Singleton<Counted>::Release();
    // Reset after the Release above, so that the count starts at zero with no instance held.
    Counted::made = 0;
    EXPECT_FALSE(Singleton<Counted>::HasInstance());
    Counted& a = Singleton<Counted>::GetInstance();
    a.value = 5;
    Counted& b = Singleton<Counted>::GetInstance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 5);
    EXPECT_EQ(Counted::made, 1);
    Singleton<Counted>::Release();
    // The first instance had its value set to 5, so reading 0 shows that a new object was
    // constructed, which brings the count to 2.
    EXPECT_EQ(Singleton<Counted>::GetInstance().value, 0);
    EXPECT_EQ(Counted::made, 2);
    Singleton<Counted>::Release();
}

class Ticker : public SceneSingleton<Ticker> {
public:
    void update() override { ++frames; }
    int frames = 0;
};

class Other : public SceneSingleton<Other> {};

class LookedUp : public engine::Component {};

class SceneSingletonTest : public EngineTest {
protected:
    void TearDown() override {
        // Runs while the engine still exists. A slot left set would break the next test that
        // expects to start with an unset one.
        test_support::clearSceneSlots<Ticker, Other>();
        EngineTest::TearDown();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // Both objects carry a Ticker, created in this order, so the second is the newest.
        engine().sceneRegistry().add("Two", [](engine::Scene& s) {
            s.createObject("first").addComponent<Ticker>();
            s.createObject("second").addComponent<Ticker>();
        });
        engine().sceneRegistry().add("One", [](engine::Scene& s) { s.createObject("third").addComponent<Ticker>(); });
        engine().sceneRegistry().add("Empty", [](engine::Scene&) {});
    }
};

TEST_F(SceneSingletonTest, NewestWinsAndTheOldOneKeepsRunning) {
    EXPECT_FALSE(SceneSingleton<Ticker>::Instance().isSet());
    loadNow("Two");
    Ticker* instance = SceneSingleton<Ticker>::Instance().get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().name(), "second");
    step(3);
    // The frame inside loadNow already updates the new components: 1 + 3 = 4. The replaced Ticker
    // must reach 4 as well.
    for (Ticker* t : engine().findObjectsOfType<Ticker>()) EXPECT_EQ(t->frames, 4) << t->gameObject().name();
    // Each closed type has its own slot.
    EXPECT_FALSE(SceneSingleton<Other>::Instance().isSet());
}

TEST_F(SceneSingletonTest, KeepsTheDestroyedOneUntilTheNextIsCreated) {
    loadNow("One");
    loadNow("Empty");
    const engine::Ref<Ticker>& slot = SceneSingleton<Ticker>::Instance();
    // A destroyed target still counts as set, though get() gives null and access through the arrow
    // throws.
    EXPECT_TRUE(slot.isSet());
    EXPECT_TRUE(slot.destroyed());
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_THROW((void)slot->frames, engine::MissingReference);
    loadNow("One");
    ASSERT_NE(SceneSingleton<Ticker>::Instance().get(), nullptr);
    EXPECT_EQ(SceneSingleton<Ticker>::Instance()->gameObject().name(), "third");
}

TEST_F(SceneSingletonTest, LookupSearchesAgainWhileThereIsNone) {
    loadNow("Empty");
    EXPECT_EQ(LookupSingleton<LookedUp>::GetInstance(), nullptr);
    engine::GameObject& holder = engine().activeScene()->createObject("holder");
    holder.setActive(false);
    auto& c = holder.addComponent<LookedUp>();
    EXPECT_EQ(LookupSingleton<LookedUp>::GetInstance(), nullptr) << "inactive objects are not found";
    holder.setActive(true);
    EXPECT_EQ(LookupSingleton<LookedUp>::GetInstance(), &c);
    // Kept while it lives, even if another one comes first in the scene order now.
    engine::GameObject& later = engine().activeScene()->createObject("later");
    later.addComponent<LookedUp>();
    EXPECT_EQ(LookupSingleton<LookedUp>::GetInstance(), &c);
    engine().destroy(holder);
    // The destroyed holder gets a frame to go away before the lookup has to find the other
    // component.
    step();
    EXPECT_EQ(LookupSingleton<LookedUp>::GetInstance(), later.getComponent<LookedUp>());
}

}  // namespace
