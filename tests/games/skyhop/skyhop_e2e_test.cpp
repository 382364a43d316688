// A whole Skyhop training run through the real `peepster bridge` process, headless, with the bot
// playing, on the simulated clock: the client advances it half a second at a time, so where the
// end message stands among the "\advanced <clock>" markers is the simulated time it was sent at,
// however busy the machine is. (The wall-clock pacing of --realtime is measured by
// bench/bridge_realtime_bench.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/bridge_line.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnd = "剩余时间为0，游戏结束";
constexpr const char* kConfig =
    R"({"SceneTime":30,"SceneName":"Skyhop","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
constexpr double kStep = 0.5;   // simulated seconds per advance
constexpr int kAdvances = 66;   // 33 s

TEST(SkyhopEndToEnd, BotTrainsThirtySimulatedSecondsThroughTheBridge) {
    std::string input = test_support::configCallLine(kConfig);
    const std::string advance = nlohmann::json{{"advance", kStep}}.dump() + "\n";
    for (int i = 0; i < kAdvances; ++i) input += advance;
    char dir[] = "/tmp/skyhop_e2e_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path report = fs::path(dir) / "report.json";
    const test_support::ChildResult r = test_support::runPeepster(
        {"bridge", "--headless", "--bot", "--log", "--seconds", "0", "--report", report.string()},
        input, 120);
    std::ifstream in(report);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    ASSERT_FALSE(r.timedOut) << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The end message among the markers, once: not before the clock is about 30 s on (the
    // scene comes up in the first frames) and not much after (each tick waits for its second
    // to be full).
    double before = 0.0, after = -1.0;
    int ends = 0, markers = 0;
    for (const std::string& line : r.outLines()) {
        if (line.rfind("\\advanced ", 0) == 0) {
            ++markers;
            const double at = std::atof(line.c_str() + 10);
            if (ends == 0) before = at;
            if (ends == 1 && after < 0) after = at;
        } else {
            EXPECT_EQ(line, kEnd);
            ++ends;
        }
    }
    EXPECT_EQ(markers, kAdvances);
    ASSERT_EQ(ends, 1) << r.out;
    EXPECT_GE(before, 29.5) << r.out;
    EXPECT_LE(after, 31.5) << r.out;

    std::vector<std::string> scenes;
    std::vector<int> scores;
    const std::string summary = "log: Skyhop bot: game ";
    for (const std::string& l : r.errLines()) {
        if (l.rfind("scene: ", 0) == 0) {
            scenes.push_back(l.substr(7));
        } else if (l.rfind(summary, 0) == 0 && l.find("score ") != std::string::npos) {
            scores.push_back(std::atoi(l.c_str() + l.find("score ") + 6));
        }
        EXPECT_EQ(l.find("exception"), std::string::npos) << l;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Main", "Skyhop", "Main"})) << r.err;
    // The bot ends a game on purpose once it has 15 points; each death reloads the scene and
    // the bot presses the waiting start button again.
    ASSERT_GE(scores.size(), 2u) << r.err;
    for (int s : scores) EXPECT_GT(s, 10) << r.err;

    // The report's simulated stamps tell the same run: 30 s trained from the scene's start to
    // the end, each game after the one before, the bot's games ended with their scores.
    ASSERT_TRUE(doc.is_object()) << r.err;
    EXPECT_TRUE(doc["ended"]);
    EXPECT_EQ(doc["scene"], "Skyhop");
    const double trained = doc["trainedSeconds"].get<double>();
    EXPECT_GE(trained, 29.9);
    EXPECT_LE(trained, 31.0);
    const nlohmann::json& games = doc["games"];
    ASSERT_EQ(games.size(), scores.size() + 1) << games.dump(2);  // the last one cut short
    double last = 0.0;
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const double started = games[i]["startedAt"].get<double>();
        const double ended = games[i]["endedAt"].get<double>();
        EXPECT_GE(started, last);
        EXPECT_GT(ended, started);
        last = ended;
        if (i < scores.size()) {
            EXPECT_EQ(games[i]["score"], scores[i]);
        }
    }
    EXPECT_EQ(games.back()["outcome"], "training ended");
    EXPECT_DOUBLE_EQ(last, trained);
}

}  // namespace
