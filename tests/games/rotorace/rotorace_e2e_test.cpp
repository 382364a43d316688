// A whole two-minute RotorAce training run through the real `peepster bridge` process,
// headless, with the bot playing as a child would (`--bot-skill child`) and a settings file that
// carries coins and upgrades from game to game, as the host app's would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/bridge_line.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnd = "剩余时间为0，游戏结束";
constexpr const char* kConfig =
    R"({"SceneTime":120,"SceneName":"RotorAce","RasterTypeID":4,"RasterName":"spiral_blue","RasterSpeed":100})";
// What the player has banked and bought before the run: coins enough to buy one more level of
// everything at every start, and a new player's helicopter (the first drone bought), with which
// a child loses a game now and then.
constexpr int kStartCoins = 50000;
constexpr int kStartArmor = 1, kStartGun = 1, kStartDrones = 1;
constexpr int kTopArmor = 5, kTopGun = 5, kTopDrones = 10;
// Seeds to play: each run is checked in full, and runs go on until the games of all of them have
// ended both ways. The first one's first game (level 4) is lost, the second one's (level 1) won;
// a retuned game may need more of them (each must end a game within the two minutes: levels 5
// and 6 take a child longer).
constexpr int kSeeds[] = {2, 3, 5, 7, 11, 12, 13, 15, 16};


struct Game {
    int number, level, coins;
    bool won;
};

struct BridgeRun {
    int exitCode = -1;
    std::vector<std::string> out, scenes;
    std::vector<Game> games;
    int started = 0;
    std::string log;
    nlohmann::json settings;
    nlohmann::json report;
};

class RotorAceBridgeTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rotorace_e2e_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    /// One run from the same banked state with `seed`: the configuration, then `seconds`
    /// simulated seconds.
    BridgeRun run(int seed, double seconds) {
        const fs::path settings = dir_ / "settings.json";
        const fs::path report = dir_ / "report.json";
        std::ofstream(settings) << R"({"int":{"armorLvl":)" << kStartArmor << R"(,"playerGunLvl":)"
                                << kStartGun << R"(,"dronesLvl":)" << kStartDrones
                                << R"(},"float":{"coin":)" << kStartCoins << "}}";
        const test_support::ChildResult child = test_support::runPeepster(
            {"bridge", "--headless", "--bot-skill", "child", "--log", "--seed", std::to_string(seed),
             "--settings", settings.string(), "--report", report.string(), "--seconds",
             std::to_string(seconds)},
            test_support::configCallLine(kConfig), 120);
        BridgeRun r;
        r.exitCode = child.exitCode;
        r.out = child.outLines();
        const std::regex over(
            R"(log: RotorAce bot: game (\d+) over, level (\d), (won|lost), hp -?\d+, coins (\d+))");
        for (const std::string& line : child.errLines()) {
            r.log += line + "\n";
            std::smatch m;
            if (line.rfind("log: RotorAce bot: game ", 0) == 0 &&
                line.find(" started, level ") != std::string::npos)
                ++r.started;
            if (line.rfind("scene: ", 0) == 0)
                r.scenes.push_back(line.substr(7));
            else if (std::regex_match(line, m, over))
                r.games.push_back(
                    {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[4]), m[3] == "won"});
        }
        std::ifstream in(settings);
        r.settings = nlohmann::json::parse(in, nullptr, false);
        std::ifstream reportIn(report);
        r.report = nlohmann::json::parse(reportIn, nullptr, false);
        return r;
    }

    fs::path dir_;
};

int cost(int from, int to) {  // buying level n + 1 costs n x 1000
    int c = 0;
    for (int n = from; n < to; ++n) c += n * 1000;
    return c;
}

struct Ends {
    int won = 0, lost = 0;
};

/// One seed's run, checked as a host would see it; what the games' ends were.
Ends checkRun(RotorAceBridgeTest& t, int seed);

TEST_F(RotorAceBridgeTest, BotPlaysTwoMinutesOfGamesThatBankCoinsAndBuyUpgrades) {
    Ends all;
    for (int seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Ends ends = checkRun(*this, seed);
        all.won += ends.won;
        all.lost += ends.lost;
        if (all.won > 0 && all.lost > 0) break;
    }
    EXPECT_GT(all.won, 0);
    EXPECT_GT(all.lost, 0);
}

Ends checkRun(RotorAceBridgeTest& t, int seed) {
    Ends ends;
    // No end before the two minutes are up.
    const BridgeRun early = t.run(seed, 119.5);
    EXPECT_EQ(early.exitCode, 0) << early.log;
    EXPECT_TRUE(early.out.empty()) << early.log;
    EXPECT_EQ(early.scenes.empty() ? "" : early.scenes.back(), "RotorAce") << early.log;

    // The two minutes are two minutes of game time, however many games were played (the scene
    // comes up a few frames after the start of the bridge's clock).
    const BridgeRun r = t.run(seed, 120.5);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.out, std::vector<std::string>{kEnd}) << r.log;
    EXPECT_EQ(r.scenes, (std::vector<std::string>{"Main", "RotorAce", "Main"})) << r.log;
    EXPECT_EQ(r.log.find("exception"), std::string::npos) << r.log;

    // Each game ends in a reload whose waiting start panel the bot presses.
    int banked = 0;
    for (size_t i = 0; i < r.games.size(); ++i) {
        const Game& g = r.games[i];
        EXPECT_EQ(g.number, static_cast<int>(i) + 1);
        EXPECT_GE(g.level, 1);
        EXPECT_LE(g.level, 6);
        (g.won ? ends.won : ends.lost) += 1;
        banked += g.coins;
    }

    // Every start bought one level of each upgrade (up to its top) from the bank, and the coins
    // of every game went to it, those of the game that the end of the run cut short included.
    EXPECT_TRUE(r.report.is_object()) << r.log;
    if (!r.report.is_object()) return ends;
    const nlohmann::json& games = r.report["games"];
    EXPECT_EQ(games.size(), r.games.size() + 1) << r.report.dump(2);
    for (size_t i = 0; i + 1 < games.size() && i < r.games.size(); ++i)
        EXPECT_EQ(games[i].value("coinsBanked", -1), r.games[i].coins) << "game " << i + 1;
    if (!games.empty()) {
        EXPECT_EQ(games.back().value("outcome", ""), "training ended");
        EXPECT_GE(games.back().value("coinsBanked", -1), 0) << r.report.dump(2);
        banked += games.back().value("coinsBanked", 0);
    }
    EXPECT_TRUE(r.settings.is_object()) << r.log;
    if (!r.settings.is_object()) return ends;
    EXPECT_GE(r.started, 2) << r.log;  // at least one game ended within the two minutes
    EXPECT_EQ(r.started, static_cast<int>(r.games.size()) + 1);
    const int armor = r.settings["int"].value("armorLvl", 0);
    const int gun = r.settings["int"].value("playerGunLvl", 0);
    const int drones = r.settings["int"].value("dronesLvl", -1);
    EXPECT_EQ(armor, std::min(kTopArmor, kStartArmor + r.started));
    EXPECT_EQ(gun, std::min(kTopGun, kStartGun + r.started));
    EXPECT_EQ(drones, std::min(kTopDrones, kStartDrones + r.started));
    const double coin = r.settings["float"].value("coin", 0.0);
    EXPECT_DOUBLE_EQ(coin, kStartCoins + banked - cost(kStartArmor, armor) - cost(kStartGun, gun) -
                               cost(kStartDrones, drones))
        << r.log;
    return ends;
}

}  // namespace
