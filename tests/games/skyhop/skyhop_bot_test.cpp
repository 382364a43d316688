// The bot: plays through the input layer, presses start whenever the start panel waits, and
// leaves the panel alone when the game restarts by itself.

#include "games/skyhop/skyhop_game.h"
#include "host/game_catalog.h"
#include "games/skyhop/bot/skyhop_bot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/log.h"
#include "host/bot_registry.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

class SkyhopBotTest : public SkyhopTest {
protected:
    void TearDown() override {
        engine().input().setSource(nullptr);
        SkyhopTest::TearDown();
    }
};

TEST_F(SkyhopBotTest, PressesStartOnTheWaitingPanelAndClimbsWithoutAFall) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        makeEngine(1280, 720);
        engine::random().seed(seed);
        peepster::SkyhopBot bot(0);
        engine().input().setSource(&bot);
        load();
        stepSeconds(60.0);
        EXPECT_EQ(bot.startPresses(), 1) << seed;
        EXPECT_EQ(bot.games(), 1) << seed;
        EXPECT_FALSE(gm().IsGameOver) << seed;
        EXPECT_GT(gm().GameScore, 100) << seed;
        EXPECT_EQ(gm().GameScore, bot.hops()) << seed;
        engine().input().setSource(nullptr);
    }
}

TEST_F(SkyhopBotTest, EveryGameEndsInAReloadThatTheBotOrThePanelStarts) {
    struct Case {
        const char* what;
        bool refreshFirst;  // the bot presses the HUD's refresh button before anything else
        int games;          // when three games have ended by a fall
        int startPresses;
    };
    const Case cases[] = {
        {"the start panel waits after each death", false, 4, 3},
        {"after a refresh every game starts by itself", true, 5, 0},
    };
    for (const Case& c : cases) {
        makeEngine(1280, 720);
        engine::LogCapture log;
        peepster::SkyhopBot bot(5);
        if (c.refreshFirst) bot.requestRefresh();
        engine().input().setSource(&bot);
        load();
        ASSERT_TRUE(stepUntil([&] { return bot.games() == c.games; }, 60.0)) << c.what;
        EXPECT_EQ(bot.startPresses(), c.startPresses) << c.what;
        EXPECT_EQ(Pano_GameBase::IsMain, !c.refreshFirst) << c.what;
        // A wrong hop may still pass over the platform below it, which is one point more.
        for (int game = c.games - 3; game < c.games; ++game) {
            const std::string prefix = "Skyhop bot: game " + std::to_string(game) + " over, score ";
            int score = -1;
            for (const std::string& line : log.lines())
                if (line.rfind(prefix, 0) == 0) score = std::atoi(line.c_str() + prefix.size());
            EXPECT_GE(score, 5) << c.what << ", game " << game;
            EXPECT_LE(score, 6) << c.what << ", game " << game;
        }
        engine().input().setSource(nullptr);
    }
}

TEST_F(SkyhopBotTest, IsTheRegisteredBotOfTheScene) {
    peepster::registerBotOf(peepster::kSkyhopGame);
    EXPECT_NE(dynamic_cast<peepster::SkyhopBot*>(peepster::botForScene("Skyhop")), nullptr);
}

}  // namespace
}  // namespace skyhop_test
