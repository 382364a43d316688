// The RotorAce bot on the real scene: it presses start on the waiting panel, starts the level
// with its first touch and, with the stored upgrades at their top, wins every one of the six
// levels in some of its games; with the upgrades a new player starts with, it wins the first two
// levels in some of its games (the game is fair to a beginner).

#include "games/rotorace/rotorace_game.h"
#include "host/game_catalog.h"
#include "games/rotorace/bot/rotorace_bot.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "frame/pano_game_base.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/bot_registry.h"
#include "host/module.h"
#include "support/game_fixture.h"
#include "support/rotorace_slots.h"

namespace {

using Ctl = Helicopter_HGameController;

class RotorAceBotTest : public test_support::GameTest {
protected:
    void resetState() override {
        peepster::resetProcessState();
        test_support::clearRotorAceSlots();
    }
    void TearDown() override {
        if (engine_) engine_->input().setSource(nullptr);
        GameTest::TearDown();
    }

    Ctl* ctl() { return Ctl::Instance().get(); }

    struct Outcome {
        bool won = false;
        bool over = false;
        double seconds = 0;  // from the first frame of the game to its end
    };

    struct Upgrades {
        int armor, gun, drones;
    };
    static constexpr Upgrades kTop{5, 5, 10};
    // A new player: armour and gun at their first level, the first drone bought for nothing at
    // the first start.
    static constexpr Upgrades kStarting{1, 1, 1};

    /// One game of `level` with seed `seed` and the stored `upgrades`: the scene comes up, the
    /// bot presses start, the drawn level is replaced by `level` before the bot's first touch,
    /// and the game is played to its end (or for 240 s).
    Outcome playLevel(int level, uint64_t seed, peepster::RotorAceBot& bot,
                      Upgrades upgrades = kTop) {
        makeGameEngine();
        engine::random().seed(seed);
        engine::SettingsStore& s = engine().settings();
        s.setInt(Helicopter_Const::ARMOR_LEVEL, upgrades.armor);
        s.setInt(Helicopter_Const::PLAYER_GUN_LEVEL, upgrades.gun);
        s.setInt(Helicopter_Const::DRONES_LEVEL, upgrades.drones);
        engine().input().setSource(&bot);
        engine().loadSceneAsync("RotorAce", false);
        step();
        const double t0 = engine().time();
        Outcome o;
        if (!stepUntil([&] { return ctl() && ctl()->mapLevel != 0; }, 5.0)) return o;
        EXPECT_FALSE(ctl()->StartFire);
        ctl()->mapLevel = level;
        o.over = stepUntil([&] { return ctl()->GameOver; }, 240.0);
        o.won = ctl()->Win;
        o.seconds = engine().time() - t0;
        return o;
    }
};

TEST_F(RotorAceBotTest, WinsEveryLevelWithTopUpgradesAndTheFirstTwoWithStartingOnes) {
    struct Case {
        Upgrades upgrades;
        int lastLevel;
    };
    for (const Case& c : {Case{kTop, 6}, Case{kStarting, 2}})
        for (int level = 1; level <= c.lastLevel; ++level) {
            bool won = false;
            std::string tries = c.lastLevel == 6 ? " top upgrades;" : " starting upgrades;";
            for (uint64_t seed = 1; seed <= 3 && !won; ++seed) {
                peepster::RotorAceBot bot;
                const Outcome o = playLevel(level, seed, bot, c.upgrades);
                EXPECT_EQ(bot.startPresses(), 1) << "level " << level;
                won = o.won;
                tries += " seed " + std::to_string(seed) +
                         (o.over ? (o.won ? ": won" : ": lost") : ": still playing") + " after " +
                         std::to_string(static_cast<int>(o.seconds)) + " s;";
            }
            EXPECT_TRUE(won) << "level " << level << ":" << tries;
        }
}

// A shot fired at the helicopter before the wave's first enemy: the bot's own play turns from
// it at once, a player with a reaction time only once the shot has been in view that long (and
// one that overlooks every hazard never does).
TEST_F(RotorAceBotTest, APlayerModelActsOnAShotOnlyAfterItsReactionTime) {
    struct Case {
        peepster::BotSkill skill;
        double earliest, latest;  // seconds from the shot to the bot's new height
    };
    const Case cases[] = {
        {{}, 0.0, 0.1},
        {{"child", 0.35f, 0.f, 0.f, 0.f, 1}, 0.34, 0.5},
        {{"blind", 0.f, 0.f, 0.f, 1.f, 1}, 1e9, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill.modelled() ? std::string(c.skill.name) : "own play");
        makeGameEngine();
        engine::random().seed(3);
        peepster::RotorAceBot bot(c.skill);
        engine().input().setSource(&bot);
        engine().loadSceneAsync("RotorAce", false);
        ASSERT_TRUE(stepUntil([&] { return ctl() && ctl()->StartFire; }, 5.0));
        step(60);  // settled, the first enemy still 2 s away
        engine::GameObject* heli = engine().findWithTag("Player");
        const engine::Vec3 p = heli->transform().position();
        const float before = bot.targetY();
        engine::GameObject* shot = engine().instantiate(
            *ctl()->enemyBulletTemplate, &ctl()->bulletsHolder->gameObject(),
            {p.x + 3.f, p.y, 0.f}, {});
        ASSERT_NE(shot, nullptr);
        const double t0 = engine().time();
        double moved = 1e9;
        for (int i = 0; i < 60 && moved > 1e8; ++i) {
            step();
            if (bot.targetY() != before) moved = engine().time() - t0;
        }
        EXPECT_GE(moved, c.earliest);
        EXPECT_LE(moved, c.latest);
        engine().input().setSource(nullptr);
    }
}

TEST_F(RotorAceBotTest, IsTheRegisteredBotOfTheScene) {
    makeGameEngine();
    peepster::registerBotOf(peepster::kRotorAceGame);
    EXPECT_NE(dynamic_cast<peepster::RotorAceBot*>(peepster::botForScene("RotorAce")), nullptr);
}

}  // namespace
