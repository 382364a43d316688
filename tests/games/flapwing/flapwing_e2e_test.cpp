// End to end through the real `peepster bridge` process, headless, with the game's bot playing:
// one 30-second training run of "Flapwing".

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/bridge_line.h"

namespace bird_test {
namespace {

namespace fs = std::filesystem;

const char* const kBinary = PEEPSTER_BINARY_DIR "/src/peepster";
const char* const kConfig =
    R"({"SceneTime":30,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
const char* const kEndMessage = "剩余时间为0，游戏结束";

std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct BridgeRun {
    int status = -1;
    std::vector<std::string> out;  // messages to the host
    std::vector<std::string> err;  // "scene: ..." and "log: ..." lines
};

class FlapwingBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("flapwing_e2e_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir_);
        ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
        if (!helpMentions("--bot"))
            GTEST_SKIP() << "this build's `peepster bridge` has no --bot flag";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    bool helpMentions(const std::string& flag) {
        const fs::path help = dir_ / "help.txt";
        const std::string cmd =
            std::string(kBinary) + " bridge --help > " + help.string() + " 2>&1";
        if (std::system(cmd.c_str()) != 0) return false;
        for (const std::string& line : readLines(help))
            if (line.find(flag) != std::string::npos) return true;
        return false;
    }

    /// The bridge fed one configuration line, running `seconds` simulated seconds after it.
    BridgeRun run(double seconds) {
        const fs::path in = dir_ / "in.jsonl", out = dir_ / "out.txt", err = dir_ / "err.txt";
        {
            std::ofstream f(in);
            f << test_support::configCallLine(kConfig);
        }
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(kBinary) + " bridge --headless --bot --log --seconds " +
                                std::to_string(seconds) + " < " + in.string() + " > " +
                                out.string() + " 2> " + err.string();
        BridgeRun r;
        r.status = std::system(cmd.c_str());
        r.out = readLines(out);
        r.err = readLines(err);
        return r;
    }

    fs::path dir_;
};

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

TEST_F(FlapwingBridgeTest, ThirtySecondRunWithTheBotEndsOnceAndReturnsToMain) {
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
