// Effects hand themselves back to the controller's pools: a particle effect when its particles
// are done, any other only when told to by name.

#include "games/rotorace/rotorace_event_script.h"

#include <gtest/gtest.h>

#include "engine/render/particle_burst.h"
#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

// The pools here start empty, as the game's own rules make them, so that their growth shows.
class EventScriptTest : public ActorTest {
protected:
    EventScriptTest() { stockPools_ = false; }
};

TEST_F(EventScriptTest, AnExplosionPlaysWhereItIsPutAndHidesWhenItsParticlesAreDone) {
    Helicopter_HGameController& c = controller();
    const engine::Vec3 at{7.f, 2.f, 0.f};
    c.CreateEffect(Helicopter_Const::EXPLOSION_EFFECT, c.explosionTemplate.get(),
                   c.explosionHolder.get(), at);
    ASSERT_EQ(c.explosionList.size(), 1u);
    engine::GameObject& fx = *c.explosionList.front().get();
    step();
    const auto& burst = *fx.getComponent<engine::ParticleBurst>();
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(fx.transform().position(), at);
    // Effects go on at game over.
    c.GameOver = true;
    const double shown = engine().time();
    ASSERT_TRUE(stepUntil([&] { return !fx.activeSelf(); }, burst.duration + 0.1));
    EXPECT_GE(engine().time() - shown, burst.duration - 0.05);

    // The next explosion reuses it.
    c.CreateEffect(Helicopter_Const::EXPLOSION_EFFECT, c.explosionTemplate.get(),
                   c.explosionHolder.get(), at);
    EXPECT_EQ(c.explosionList.size(), 1u);
    EXPECT_TRUE(fx.activeSelf());
}

TEST_F(EventScriptTest, AnEffectThatIsNoParticleEffectHidesOnlyWhenToldByName) {
    for (const char* call : {"Disapper", "FadeScreen"}) {
        SCOPED_TRACE(call);
        engine::GameObject& fx = spawn("ExplosionEffect", {3.f, 0.f, 0.f});
        fx.getComponent<Helicopter_EventScript>()->IsParticleSystem = false;
        stepSeconds(2.0);
        EXPECT_TRUE(fx.activeSelf());
        EXPECT_TRUE(engine().sendMessage(fx, call));
        EXPECT_FALSE(fx.activeSelf());
    }
}

}  // namespace
}  // namespace rotorace_test
