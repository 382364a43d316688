// Road objects: bonus rows showing an even number of coins, scrolling and standing still at
// game over, and coming back at their own start x and a new height.

#include "games/rotorace/rotorace_stuff_on_the_road.h"

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/render/sprite_renderer.h"
#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

class RoadTest : public ActorTest {
protected:
    /// A seed for the module's generator whose next draw for a bonus row is `n`.
    static uint64_t seedDrawing(int n) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Random probe(0);
            probe.seed(seed);
            if (probe.range(Helicopter_StuffOnTheRoad::kMinCoins,
                            Helicopter_StuffOnTheRoad::kMaxCoins + 1) == n)
                return seed;
        }
    }
    /// A bonus row of `coins` pictures, released once so that its first frame has run.
    engine::GameObject& row(int coins) {
        engine::GameObject& r = engine().activeScene()->createObject("Row");
        r.setTag(Helicopter_Const::BONUS_TAG);
        for (int i = 0; i < coins; ++i)
            r.createChild("Coin" + std::to_string(i)).addComponent<engine::SpriteRenderer>();
        r.addComponent<Helicopter_StuffOnTheRoad>();
        r.transform().setPosition({rightEdge() + 10.f, 0.f, 0.f});
        step();
        r.setActive(false);
        return r;
    }
    static int shown(const engine::GameObject& r) {
        int n = 0;
        for (size_t i = 0; i < r.childCount(); ++i) n += r.child(i)->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(RoadTest, ABonusRowShowsItsFirstCoinsEvenDrawsAsDrawnOddOnesOneMore) {
    struct Case {
        int pictures, drawn, shown;
    };
    const Case cases[] = {{16, 10, 10}, {16, 11, 12}, {16, 15, 16},
                          {16, 16, 16}, {12, 12, 12}, {12, 14, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawn) + " drawn of " + std::to_string(c.pictures));
        engine::GameObject& r = row(c.pictures);
        r.child(0)->setActive(false);  // taken by the helicopter last time
        engine::random().seed(seedDrawing(c.drawn));
        r.setActive(true);
        EXPECT_EQ(shown(r), c.shown);
        for (size_t i = 0; i < r.childCount(); ++i)
            EXPECT_EQ(r.child(i)->activeSelf(), static_cast<int>(i) < c.shown) << i;
    }
}

TEST_F(RoadTest, RoadObjectsScrollStopAtGameOverAndComeBackToTheirStartAtANewHeight) {
    engine::GameObject& o = *controller().obstacles_level1.front().get();
    o.setActive(true);
    step();
    auto& road = *o.getComponent<Helicopter_StuffOnTheRoad>();
    const float start = road.startX();
    EXPECT_GT(start, rightEdge());
    EXPECT_LT(road.endX(), leftEdge());
    const float x0 = o.transform().position().x;
    stepSeconds(0.5);
    EXPECT_NEAR(x0 - o.transform().position().x, 0.5f * road.speed, 0.05f * road.speed);
    controller().GameOver = true;
    const float x1 = o.transform().position().x;
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(o.transform().position().x, x1);
    controller().GameOver = false;

    // Past its end line it leaves; each release comes back at the start x and a new height.
    std::vector<float> heights;
    for (int i = 0; i < 2; ++i) {
        o.transform().setPosition({road.endX() + 0.001f, 0.f, 0.f});
        step();
        EXPECT_FALSE(o.activeSelf());
        EXPECT_FLOAT_EQ(o.transform().position().x, start);
        heights.push_back(o.transform().position().y);
        EXPECT_GE(heights.back(), Helicopter_StuffOnTheRoad::kMinY);
        EXPECT_LE(heights.back(), Helicopter_StuffOnTheRoad::kMaxY);
        o.setActive(true);
    }
    EXPECT_NE(heights[0], heights[1]);
}

TEST_F(RoadTest, EveryLevelHasTheBonusRowsItsScriptAddresses) {
    const Helicopter_HGameController& c = controller();
    EXPECT_GE(c.bonusCoin_level1.size(), 1u);
    EXPECT_GE(c.bonusCoin_level2.size(), 4u);
    EXPECT_GE(c.bonusCoin_level3.size(), 3u);
    EXPECT_GE(c.bonusCoin_level4.size(), 2u);
    EXPECT_GE(c.bonusCoin_level5.size(), 1u);
    EXPECT_GE(c.bonusCoin_level6.size(), 1u);
    for (const auto* rows : {&c.bonusCoin_level1, &c.bonusCoin_level6})
        for (const auto& r : *rows) EXPECT_EQ(r.get()->childCount(), 16u);
}

}  // namespace
}  // namespace rotorace_test
