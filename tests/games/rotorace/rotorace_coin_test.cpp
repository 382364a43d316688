// Bounty coins: flung up and to the left from where the enemy died, falling until they are
// below the view, then back at the origin in the pool.

#include "games/rotorace/rotorace_coin.h"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.h"
#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

class CoinTest : public ActorTest {};

TEST_F(CoinTest, EveryCoinOfABountyIsFlungWithinTheRangesFromTheSamePoint) {
    Helicopter_HGameController& c = controller();
    const engine::Vec3 at{9.f, 1.f, 0.f};
    c.SpawnBounty(12, at);
    size_t flung = 0;
    for (const auto& entry : c.coinList) {
        engine::GameObject& coin = *entry.get();
        if (!coin.activeSelf()) continue;
        ++flung;
        EXPECT_EQ(coin.transform().position(), at);
        const engine::Vec2 v = coin.getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_GE(v.x, -Helicopter_Coin::kMaxLeft);
        EXPECT_LE(v.x, -Helicopter_Coin::kMinLeft);
        EXPECT_GE(v.y, Helicopter_Coin::kMinUp);
        EXPECT_LE(v.y, Helicopter_Coin::kMaxUp);
    }
    EXPECT_EQ(flung, 12u);

    // They fall under gravity, also while the game is over, and are all gone below the view.
    c.GameOver = true;
    stepSeconds(0.6);
    for (const auto& entry : c.coinList) {
        if (!entry.get()->activeSelf()) continue;
        EXPECT_LT(entry.get()->getComponent<engine::Rigidbody2D>()->velocity().y, 5.5f);
    }
    ASSERT_TRUE(stepUntil(
        [&] {
            for (const auto& entry : c.coinList)
                if (entry.get()->activeSelf()) return false;
            return true;
        },
        5.0));
    for (const auto& entry : c.coinList)
        EXPECT_EQ(entry.get()->transform().position(), engine::Vec3{});
}

TEST_F(CoinTest, ACoinIsDeactivatedAtItsBottomLineAndNotAbove) {
    Helicopter_HGameController& c = controller();
    c.SpawnBounty(1, {5.f, 0.f, 0.f});
    step();
    engine::GameObject& coin = *c.coinList.back().get();
    const auto& logic = *coin.getComponent<Helicopter_Coin>();
    EXPECT_LT(logic.bottomLine(), engine::Camera::main()->screenToWorldPoint({0.f, 0.f, 0.f}).y);
    auto& body = *coin.getComponent<engine::Rigidbody2D>();
    body.setGravityScale(0.f);
    for (float above : {0.01f, 0.f}) {
        SCOPED_TRACE(above);
        body.setVelocity({0.f, 0.f});
        coin.transform().setPosition({5.f, logic.bottomLine() + above, 0.f});
        step();
        EXPECT_EQ(coin.activeSelf(), above > 0.f);
    }
}

}  // namespace
}  // namespace rotorace_test
