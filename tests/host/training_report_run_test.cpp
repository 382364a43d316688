// The training report of whole runs, as the host and the people who prescribe the training read
// it: each game's bot knows how its games went, and the report must say the same.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "frame/training_report.h"
#include "host/bot_registry.h"
#include "host/scene_fixture.h"
#include "support/child_process.h"

namespace {

using nlohmann::json;

struct GameRun {
    const char* scene;
    int seconds;
    const char* botOver;  // the bot's log line at a death, with the score as its first group
};

class ReportOfARun : public ::testing::TestWithParam<GameRun> {};

/// A headless bot run of `scene` for `seconds` with --report; the report (discarded when it is
/// not JSON) and the program's output.
std::pair<json, test_support::ChildResult> reportedRun(const std::string& scene, int seconds,
                                                       int seed = 1) {
    const std::string path = ::testing::TempDir() + "peepster_report_" + scene + "_" +
                             std::to_string(::getpid()) + ".json";
    const std::string config =
        R"({"SceneTime":)" + std::to_string(seconds) + R"(,"SceneName":")" + scene +
        R"(","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
    test_support::ChildResult r =
        test_support::runPeepster({"run", "--headless", "--bot", "--seed", std::to_string(seed),
                                   "--config", config, "--report", path});
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return {json::parse(text.str(), nullptr, false), std::move(r)};
}

TEST_P(ReportOfARun, GamesFollowOneAnotherWithTheScoresTheBotSaw) {
    const GameRun& g = GetParam();
    const auto [report, r] = reportedRun(g.scene, g.seconds);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(report.is_discarded()) << r.err;

    EXPECT_EQ(report["scene"], g.scene);
    // The picture slides left at 380 canvas units a second.
    const double period = report["stimulus"]["periodUnits"].get<double>();
    EXPECT_GT(period, 0.0);
    EXPECT_NEAR(report["stimulus"]["temporalHz"].get<double>(), 380.0 / period, 1e-3);
    EXPECT_TRUE(report["ended"]);
    const double trained = report["trainedSeconds"].get<double>();
    // The prescribed time, to the frame (the bot's games restart the scene many times).
    EXPECT_GE(trained, g.seconds);
    EXPECT_LE(trained, g.seconds + 1.0 / 60 + 1e-3);

    std::vector<int> botScores;
    const std::regex over(g.botOver);
    for (const std::string& line : r.errLines())
        if (std::smatch m; std::regex_search(line, m, over)) botScores.push_back(std::stoi(m[1]));

    const json& games = report["games"];
    ASSERT_GE(games.size(), 2u) << report.dump(2);
    double previousEnd = 0.0;
    std::vector<int> diedScores;
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const json& game = games[i];
        const bool last = i + 1 == games.size();
        EXPECT_EQ(game["outcome"], last ? "training ended" : "died");
        EXPECT_GE(game["startedAt"].get<double>(), previousEnd);
        EXPECT_GT(game["endedAt"].get<double>(), game["startedAt"].get<double>());
        previousEnd = game["endedAt"].get<double>();
        EXPECT_FALSE(game.contains("level")) << "these games have no levels";
        if (!last) diedScores.push_back(game["score"].get<int>());
    }
    EXPECT_DOUBLE_EQ(previousEnd, trained) << "the last game ends with the training";
    // A death the bot saw right before the end may not be logged yet; the rest must agree.
    ASSERT_FALSE(botScores.empty()) << r.err;
    ASSERT_LE(botScores.size(), diedScores.size());
    ASSERT_GE(botScores.size() + 1, diedScores.size());
    for (size_t i = 0; i < botScores.size(); ++i) EXPECT_EQ(diedScores[i], botScores[i]) << i;
    EXPECT_GT(*std::max_element(diedScores.begin(), diedScores.end()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Games, ReportOfARun,
    ::testing::Values(GameRun{"Flapwing", 40, R"(flapwing bot: game \d+ over, score (\d+))"},
                      GameRun{"Skyhop", 30, R"(Skyhop bot: game \d+ over, score (\d+))"}),
    [](const ::testing::TestParamInfo<GameRun>& info) { return std::string(info.param.scene); });

// RotorAce's games carry their level and the coins they banked, and end as its bot saw them
// end. A headless run without --seconds goes on until the training has ended, however much
// longer than the training the games' restarts would once have made it.
TEST(ReportOfARotorAceRun, EachGameHasItsLevelItsCoinsAndItsEnd) {
    const auto [report, r] = reportedRun("RotorAce", 200, 2);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(report.is_discarded()) << r.err;
    EXPECT_TRUE(report["ended"]);
    EXPECT_NEAR(report["trainedSeconds"].get<double>(), 200.0, 1.0 / 60 + 1e-3);
    EXPECT_NE(r.out.find("scene=Main"), std::string::npos) << "the run stops with Main back";
    std::vector<int> levels, coins;
    std::vector<std::string> ends;
    const std::regex started(R"(RotorAce bot: game \d+ started, level (\d+))");
    const std::regex over(R"(RotorAce bot: game \d+ over, level \d+, (won|lost), hp -?\d+, coins (\d+))");
    for (const std::string& line : r.errLines()) {
        std::smatch m;
        if (std::regex_search(line, m, started)) levels.push_back(std::stoi(m[1]));
        if (std::regex_search(line, m, over)) {
            ends.push_back(m[1] == "won" ? "won" : "died");
            coins.push_back(std::stoi(m[2]));
        }
    }
    const json& games = report["games"];
    ASSERT_EQ(games.size(), levels.size()) << report.dump(2) << r.err;
    ASSERT_EQ(ends.size() + 1, games.size()) << r.err;
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(games[i]["level"], levels[i]);
        EXPECT_EQ(games[i]["outcome"], i < ends.size() ? ends[i] : "training ended");
        EXPECT_GE(games[i]["score"].get<int>(), 0);
        // The game the end of training cut short banked what it had picked up too.
        if (i < coins.size()) EXPECT_EQ(games[i]["coinsBanked"], coins[i]);
        else EXPECT_GE(games[i]["coinsBanked"].get<int>(), 0);
    }
}

// The HUD's reload buttons cut the game in progress short as "refreshed".
class ReportButtons : public host_test::SceneTest {};

TEST_F(ReportButtons, RefreshAndBackToStartEndTheGameAsRefreshed) {
    for (const char* button : {"Button_Refresh", "Button_SetMain"}) {
        SCOPED_TRACE(button);
        make(1280, 720, false);
        play("Flapwing");
        tap("Canvas_Panel/Pano_MainBase/MainPanelSet/Button_StartGame");
        seconds(1.0);
        ASSERT_EQ(TrainingReport::Games().size(), 1u);
        tap(std::string("Canvas_HUD/Pano_GameBase/RightControl/") + button);
        seconds(1.0);
        const auto& games = TrainingReport::Games();
        ASSERT_GE(games.size(), 1u);
        EXPECT_EQ(games[0].outcome, GameOutcome::Refreshed);
        // Refresh starts the next game by itself; back-to-start waits on the start panel.
        EXPECT_EQ(games.size(), std::string(button) == "Button_Refresh" ? 2u : 1u);
    }
}

}  // namespace
