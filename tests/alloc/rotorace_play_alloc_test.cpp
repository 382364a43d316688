// RotorAce's play allocates nothing: with a level's pools stocked at the game's start, a level
// played from its first touch makes no heap allocation in any frame. The engine's own lists grow
// to what a game needs during the first game of an engine's life (in a training run, the first
// game), so each level is played twice in one engine, and the second game, in a freshly loaded
// scene with fresh pools, is the one counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "games/rotorace/rotorace_fixture.h"
#include "support/alloc_counter.h"

namespace rotorace_test {
namespace {

// The pointer held and let go in turns, low in the view, so the helicopter climbs and sinks
// across it (a player's hand, without the bot's log lines).
class Hand : public engine::InputSource {
public:
    void feed(engine::Engine& e, engine::Input& input) override {
        const engine::Vec2 at{static_cast<float>(e.screenWidth()) * 0.7f,
                              static_cast<float>(e.screenHeight()) * 0.2f};
        const uint64_t phase = e.frameCount() % 78;
        if (phase == 0) input.queuePointerDown(at);
        if (phase == 36) input.queuePointerUp(at);
    }
};

class PlayAllocationTest : public RotorAceTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        if (engine_) engine_->input().setSource(nullptr);
        RotorAceTest::TearDown();
    }

    /// A game of `level` up to its first touch: the scene loaded, start pressed, the drawn level
    /// replaced by `level`, the first tap (which tops the pools up to the level's stock).
    void startGame(int level) {
        engine_->input().setSource(nullptr);
        load();
        if (HasFatalFailure()) return;
        pressStart();
        if (HasFatalFailure()) return;
        controller().mapLevel = level;
        tap();
        ASSERT_TRUE(controller().StartFire);
        engine_->input().setSource(&hand_);
    }

    Hand hand_;
};

TEST_P(PlayAllocationTest, ALevelPlayedFromItsFirstTouchAllocatesNothing) {
    const int level = GetParam();
    // Top upgrades and hit points to last, so that every gun fires its most and the game goes on.
    settings().setInt(Helicopter_Const::ARMOR_LEVEL, 1000);
    settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, 5);
    settings().setInt(Helicopter_Const::DRONES_LEVEL, 10);
    constexpr double kSeconds = 40.0;

    startGame(level);
    if (HasFatalFailure()) return;
    stepSeconds(2 * kSeconds);

    startGame(level);
    if (HasFatalFailure()) return;
    const Helicopter_HGameController::PoolStock& stock =
        controller().poolStock[static_cast<size_t>(level - 1)];
    EXPECT_GE(controller().enemyListT1.size(), static_cast<size_t>(std::max(1, stock.enemiesT1)));
    EXPECT_GE(controller().coinList.size(), static_cast<size_t>(std::max(1, stock.coins)));
    EXPECT_GE(controller().bulletsHolder->gameObject().childCount(),
              static_cast<size_t>(stock.enemyBullets));
    int framesWithAllocations = 0;
    uint64_t allocations = 0;
    const int frames = static_cast<int>(kSeconds / kStep);
    for (int i = 0; i < frames; ++i) {
        const uint64_t before = bench::allocationCount();
        step();
        const uint64_t made = bench::allocationCount() - before;
        allocations += made;
        if (made) ++framesWithAllocations;
    }
    ASSERT_FALSE(controller().GameOver) << "the game ended before its play was counted";
    EXPECT_GT(controller().enemyAmount, 10) << "the level released its wave";
    EXPECT_EQ(allocations, 0u) << "in " << framesWithAllocations << " of " << frames
                               << " frames of level " << level;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PlayAllocationTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace rotorace_test
