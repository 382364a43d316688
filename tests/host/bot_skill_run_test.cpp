// `peepster run --bot-skill`: every game is played by the modelled player, otherwise than by the
// bot's own play, the same way for the same seed; a skill the model does not know is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

std::string config(const std::string& scene) {
    return R"({"SceneTime":40,"SceneName":")" + scene +
           R"(","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
}

// The bot's account of the run: its own log lines, in order.
std::string botLines(const test_support::ChildResult& r) {
    std::string lines;
    for (const std::string& line : r.errLines())
        if (line.find(" bot: ") != std::string::npos) lines += line + "\n";
    return lines;
}

struct Played {
    test_support::ChildResult child;
    std::string report;  // the training report: each game's times, score and outcome
    std::string account() const { return child.out + botLines(child) + report; }
};

Played play(const std::string& scene, const std::vector<std::string>& bot) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() /
        ("bot_skill_run_" + std::to_string(reinterpret_cast<uintptr_t>(&bot)) + ".json");
    std::vector<std::string> args{"run",      "--headless", "--seconds", "42",
                                  "--seed",   "3",          "--settings", "",
                                  "--report", report.string(), "--config", config(scene)};
    args.insert(args.end(), bot.begin(), bot.end());
    Played r{test_support::runPeepster(args, {}, 60), {}};
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    r.report = text.str();
    std::error_code ec;
    std::filesystem::remove(report, ec);
    return r;
}

TEST(BotSkillRun, EachGameIsPlayedByTheModelledPlayerAndRepeatsForItsSeed) {
    for (const char* scene : {"Flapwing", "Skyhop", "RotorAce"}) {
        SCOPED_TRACE(scene);
        const Played child = play(scene, {"--bot-skill", "child"});
        const Played again = play(scene, {"--bot-skill", "child"});
        const Played own = play(scene, {"--bot"});
        ASSERT_EQ(child.child.exitCode, 0) << child.child.err;
        EXPECT_EQ(child.account(), again.account());
        EXPECT_NE(child.account(), own.account()) << "the child plays as the bot's own play does";
        // It plays: a game was started and scored.
        EXPECT_NE(child.report.find("\"startedAt\""), std::string::npos) << child.report;
        EXPECT_EQ(child.report.find("\"score\": 0,"), std::string::npos) << child.report;
    }
}

TEST(BotSkillRun, AnUnknownSkillIsRefused) {
    const auto r = play("Flapwing", {"--bot-skill", "toddler"});
    EXPECT_NE(r.child.exitCode, 0);
    EXPECT_NE(r.child.err.find("toddler"), std::string::npos) << r.child.err;
}

}  // namespace
