// Two processes playing the helicopter game on one settings file: each banks its coins into
// the file with the file's own lock and merge rules, so that neither loses the other's, and an
// upgrade both bought is paid for once.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/settings.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_game.h"
#include "games/rotorace/rotorace_ui_manager.h"

namespace rotorace_test {
namespace {

namespace fs = std::filesystem;

constexpr int kBanks = 150;
// Armour 1 to 2 and 2 to 3.
constexpr float kArmourToThree = 3.f * Helicopter_UIManager::kCostPerLevel;

// One process: buys armour up to `armour` as the hangar does (level L to L + 1 costs L times
// kCostPerLevel), then banks 5 coins at a time, as the game's end does, and saves after each.
[[noreturn]] void bankInAChild(const fs::path& file, int startFd, int armour) {
    alarm(60);  // a child that hangs ends by itself
    char go = 0;
    if (read(startFd, &go, 1) != 1) _exit(4);
    engine::SettingsStore store(file);
    peepster::kRotorAceGame.settingsRules(store);
    for (int level = store.getInt(Helicopter_Const::ARMOR_LEVEL); level < armour; ++level) {
        store.setFloat(Helicopter_Const::COIN,
                       store.getFloat(Helicopter_Const::COIN) -
                           static_cast<float>(level * Helicopter_UIManager::kCostPerLevel));
        store.setInt(Helicopter_Const::ARMOR_LEVEL, level + 1);
    }
    for (int i = 0; i < kBanks; ++i) {
        store.setFloat(Helicopter_Const::COIN, store.getFloat(Helicopter_Const::COIN) + 5.f);
        if (!store.flush()) _exit(5);
    }
    _exit(0);
}

// Waits for `pid` at most `limit`; kills it past that. The exit status, or -1.
int waitAtMost(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RotorAceSettingsMerge, TwoProcessesBankingAndBuyingAtOnceKeepEveryCoin) {
    std::string dir = ::testing::TempDir() + "rotorace_merge_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path file = fs::path(dir) / "settings.json";
    {
        engine::SettingsStore store(file);
        store.setFloat(Helicopter_Const::COIN, 120.f + kArmourToThree);
        store.setInt(Helicopter_Const::ARMOR_LEVEL, 1);
        ASSERT_TRUE(store.flush());
    }
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            close(start[1]);
            bankInAChild(file, start[0], 2 + i);
        }
    }
    close(start[0]);
    ASSERT_EQ(write(start[1], "go", 2), 2);  // both start at once
    close(start[1]);
    for (pid_t child : children) EXPECT_EQ(waitAtMost(child, std::chrono::seconds(60)), 0);

    const engine::SettingsStore after(file);
    // Both bought armour 2: it is paid for once.
    EXPECT_FLOAT_EQ(after.getFloat(Helicopter_Const::COIN), 120.f + 2 * kBanks * 5.f);
    EXPECT_EQ(after.getInt(Helicopter_Const::ARMOR_LEVEL), 3);  // the higher one
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rotorace_test
