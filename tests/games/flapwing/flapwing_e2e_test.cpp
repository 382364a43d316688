// End to end through the real `peepster bridge` process, headless, with the game's bot playing:
// one 30-second training run of "Flapwing".

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/bridge_line.h"
#include "support/child_process.h"

namespace bird_test {
namespace {

const char* const kConfig =
    R"({"SceneTime":30,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
const char* const kEndMessage = "剩余时间为0，游戏结束";

struct BridgeRun {
    int status = -1;
    std::vector<std::string> out;  // messages to the host
    std::vector<std::string> err;  // "scene: ..." and "log: ..." lines
};

/// The bridge fed one configuration line, running `seconds` simulated seconds after it (killed
/// after a minute of wall time).
BridgeRun run(double seconds) {
    const test_support::ChildResult child = test_support::runPeepster(
        {"bridge", "--headless", "--bot", "--log", "--seconds", std::to_string(seconds)},
        test_support::configCallLine(kConfig), 60);
    EXPECT_FALSE(child.timedOut);
    return {child.exitCode, child.outLines(), child.errLines()};
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
}

std::string lastScene(const std::vector<std::string>& err) {
    std::string scene;
    for (const auto& l : err)
        if (l.rfind("scene: ", 0) == 0) scene = l.substr(7);
    return scene;
}

// The bot is what this build offers host developers to try a game with: its flag is part of
// the program, not an option of the test.
TEST(FlapwingBridgeTest, TheBridgeOffersTheBot) {
    const test_support::ChildResult help = test_support::runPeepster({"bridge", "--help"}, {}, 30);
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE((help.out + help.err).find("--bot"), std::string::npos) << help.out;
}

TEST(FlapwingBridgeTest, ThirtySecondRunWithTheBotEndsOnceAndReturnsToMain) {
    // Not yet at 29 s.
    const BridgeRun early = run(29);
    ASSERT_EQ(early.status, 0);
    EXPECT_EQ(count(early.out, kEndMessage), 0);
    EXPECT_EQ(lastScene(early.err), "Flapwing");

    // Over by 31 s: one end message, and the module waits in "Main".
    const BridgeRun r = run(31);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::vector<std::string>{kEndMessage});
    EXPECT_EQ(lastScene(r.err), "Main");

    // The bot's account of the run: it pressed start once; every game it lost started again by
    // itself, and it scored.
    EXPECT_EQ(count(r.err, "log: flapwing bot: pressing start"), 1);
    const std::regex over(R"(log: flapwing bot: game (\d+) over, score (\d+))");
    int deaths = 0, best = 0, started = 0;
    for (const auto& l : r.err) {
        std::smatch m;
        if (std::regex_match(l, m, over)) {
            ++deaths;
            best = std::max(best, std::stoi(m[2]));
            const std::string next =
                "log: flapwing bot: game " + std::to_string(std::stoi(m[1]) + 1) + " started";
            EXPECT_EQ(count(r.err, next), 1) << "no restart after game " << m[1];
        }
        started += l.find("log: flapwing bot: game ") == 0 && l.ends_with(" started");
    }
    EXPECT_GE(deaths, 1);
    EXPECT_EQ(started, deaths + 1);
    EXPECT_GT(best, 0);
    EXPECT_EQ(count(r.err, "log: " + std::string(kEndMessage)), 1);
}

}  // namespace
}  // namespace bird_test
