// The end of training in the middle of a helicopter game: the coins picked up in that game are
// banked as at game over, once, and on the disk before the host hears of the end.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/settings.h"
#include "frame/static_date.h"
#include "frame/training_report.h"
#include "frame/vanta_or_move.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig =
    R"({"SceneTime":4,"SceneName":"RotorAce","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";

class TrainingEndTest : public RotorAceTest {
protected:
    /// A run of `kConfig` from "Main", its scene up.
    void run() {
        engine_->loadSceneAsync("Main", false);
        step();
        engine_->host().post({"GameRoot", "ReceiveGameConfigMessage", kConfig});
        for (int i = 0; i < 5 && engine_->activeSceneName() != "RotorAce"; ++i) step();
        ASSERT_EQ(engine_->activeSceneName(), "RotorAce");
        step();
    }
    /// The same, its game started and `coinValue` worth of coins picked up.
    void playing(int coinValue) {
        run();
        if (HasFatalFailure()) return;
        pressStart();
        tap();
        controller().Coin = coinValue;
    }
    float banked() { return settings().getFloat(Helicopter_Const::COIN, 0.f); }
    const TrainingReport::Game& lastGame() { return TrainingReport::Games().back(); }
};

TEST_F(TrainingEndTest, AGameTheEndCutsShortBanksItsCoinsOnceBeforeMainLoads) {
    settings().setFloat(Helicopter_Const::COIN, 120.f);
    playing(35);
    if (HasFatalFailure()) return;
    // The countdown runs out in the middle of the game.
    while (engine_->host().sent().empty() && engine_->time() < 10.0) step();
    ASSERT_EQ(engine_->host().sent().size(), 1u);
    EXPECT_EQ(engine_->activeSceneName(), "RotorAce") << "banked while the game's scene is up";
    EXPECT_FLOAT_EQ(banked(), 155.f);
    EXPECT_EQ(lastGame().outcome, GameOutcome::TrainingEnded);
    EXPECT_EQ(lastGame().coinsBanked, 35);
    // Once: a late game over (the death routine, a second end) banks nothing more.
    ui().GameOver();
    Pano_GameBase::IsMain = false;
    VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
    EXPECT_FLOAT_EQ(banked(), 155.f);
    step(2);
    EXPECT_EQ(engine_->activeSceneName(), "Main");
    EXPECT_FLOAT_EQ(banked(), 155.f);
}

TEST_F(TrainingEndTest, OnlyAGameInProgressBanksAndTheReloadButtonsBankNothing) {
    struct Case {
        const char* what;
        bool start;      // the start button was pressed
        bool refreshed;  // the refresh button reloaded the scene before the end
        float after;
    };
    for (const Case& c : {Case{"a game in progress", true, false, 155.f},
                          Case{"the start panel still waiting", false, false, 120.f},
                          Case{"the player left it by refresh", true, true, 120.f}}) {
        SCOPED_TRACE(c.what);
        makeEngine(1280, 720);
        settings().setFloat(Helicopter_Const::COIN, 120.f);
        Pano_GameBase::IsMain = true;
        run();
        if (HasFatalFailure()) return;
        if (c.start) {
            pressStart();
            controller().Coin = 35;
        }
        if (c.refreshed) {
            engine_->findObjectOfType<Pano_GameBase>()->Button_SetMainOnClick();
            step(2);
        }
        VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
        EXPECT_FLOAT_EQ(banked(), c.after);
    }
}

// A host killed (or crashing) right after the end message: the coins are on the disk already.
TEST_F(TrainingEndTest, AKillRightAfterTheEndMessageLosesNoCoin) {
    std::string dir = ::testing::TempDir() + "rotorace_end_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path file = fs::path(dir) / "settings.json";
    {
        engine::SettingsStore store(file);
        store.setFloat(Helicopter_Const::COIN, 120.f);
        ASSERT_TRUE(store.flush());
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        makeEngine(1280, 720, file);
        // The host dies the moment it hears of the end, before the frame's own save.
        engine_->host().setMessageSink([](std::string_view) { raise(SIGKILL); });
        alarm(60);
        playing(35);
        for (int frame = 0; frame < 2000; ++frame) step();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run never ended (exit " << WEXITSTATUS(status) << ")";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    const engine::SettingsStore after(file);
    EXPECT_FLOAT_EQ(after.getFloat(Helicopter_Const::COIN), 155.f);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rotorace_test
