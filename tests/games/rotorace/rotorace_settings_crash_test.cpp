// Banked coins reach the disk with the frame that banks them: a game process killed right after
// that frame, before the next one, leaves them in the settings file for the next run.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/settings.h"
#include "support/child_process.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

namespace fs = std::filesystem;

class SettingsCrashTest : public RotorAceTest {
protected:
    void SetUp() override {
        std::string dir = ::testing::TempDir() + "rotorace_crash_XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        RotorAceTest::TearDown();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SettingsCrashTest, CoinsBankedByAGameSurviveAKillBeforeTheNextFrame) {
    const fs::path file = dir_ / "peepster" / "settings.json";
    {
        engine::SettingsStore store(file);
        store.setFloat(Helicopter_Const::COIN, 120.f);
        store.setInt(Helicopter_Const::ARMOR_LEVEL, 2);
        ASSERT_TRUE(store.flush());
    }

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The game: started, its level won with seven coins picked up; the frame in which the
        // coins are banked is the last one this process ever finishes.
        makeEngine(1280, 720, file);
        load();
        pressStart();
        tap();
        controller().Coin = 35;
        controller().Victory();
        for (int frame = 0; frame < 600; ++frame) {
            step();
            if (settings().getFloat(Helicopter_Const::COIN) != 120.f) raise(SIGKILL);
        }
        _exit(3);
    }
    // 600 frames take well under a second; a game that hangs is killed and fails the test.
    const test_support::Waited waited = test_support::waitWithLimit(pid, 60);
    ASSERT_FALSE(waited.killed) << "the game process hung";
    const int status = waited.status;
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the game never banked its coins (exit " << WEXITSTATUS(status) << ")";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    const engine::SettingsStore after(file);
    // The hangar of the killed run had 120 banked and bought nothing (armour 3 costs 2000).
    EXPECT_FLOAT_EQ(after.getFloat(Helicopter_Const::COIN), 155.f);
    EXPECT_EQ(after.getInt(Helicopter_Const::ARMOR_LEVEL), 2);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

}  // namespace
}  // namespace rotorace_test
