// The bots' registry, the switch that `run --bot` installs, and the start-button bot.

#include "host/bot_registry.h"
#include "host/game_catalog.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "host/module.h"

namespace {

/// A bot that counts its frames and taps once on its first.
class CountingBot : public engine::InputSource {
public:
    explicit CountingBot(int* made) { ++*made; }
    void feed(engine::Engine& e, engine::Input& input) override {
        if (frames++ == 0) input.queuePointerDown({1.f, 1.f});
        lastScene = e.activeSceneName();
    }
    int frames = 0;
    std::string lastScene;
};

TEST(BotRegistry, SwitchFeedsOnlyTheActiveScenesBot) {
    int made = 0;
    peepster::registerBot("RasterPreview",
                          [&made] { return std::make_unique<CountingBot>(&made); });
    auto module = peepster::Module::create({.logToStderr = false});
    ASSERT_TRUE(module);
    peepster::BotSwitch bots;
    module->engine().input().setSource(&bots);

    auto* bot = static_cast<CountingBot*>(peepster::botForScene("RasterPreview"));
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(peepster::botForScene("RasterPreview"), bot);  // one per scene, kept
    EXPECT_EQ(peepster::botForScene("Main"), nullptr);

    for (int i = 0; i < 10; ++i) module->step(0.05);
    EXPECT_EQ(bot->frames, 0);  // "Main" has no bot
    module->sendConfig(R"({"SceneTime":1,"SceneName":"RasterPreview"})");
    for (int i = 0; i < 10; ++i) module->step(0.05);
    EXPECT_EQ(bots.scene(), "RasterPreview");
    const int fed = bot->frames;
    EXPECT_GT(fed, 0);
    EXPECT_EQ(bot->lastScene, "RasterPreview");
    for (int i = 0; i < 40; ++i) module->step(0.05);  // the second runs out: back to "Main"
    EXPECT_EQ(bots.scene(), "Main");
    EXPECT_LT(bot->frames, fed + 40);
    const int stopped = bot->frames;
    module->step(0.05);
    EXPECT_EQ(bot->frames, stopped);

    module->engine().input().setSource(nullptr);
    module.reset();  // drops the bots it made; the registration stays
    EXPECT_EQ(made, 1);
    EXPECT_NE(peepster::botForScene("RasterPreview"), nullptr);
    EXPECT_EQ(made, 2);
    peepster::registerBot("RasterPreview", nullptr);
    EXPECT_EQ(peepster::botForScene("RasterPreview"), nullptr);
    peepster::resetBots();
}

// One switch across two modules: each module drops the bots the one before made, and the switch
// must then feed the new module's bot although the scene's name did not change.
TEST(BotRegistry, SwitchThatOutlivesAModuleFeedsTheNextModulesBot) {
    int made = 0;
    std::vector<CountingBot*> bots;
    peepster::registerBot("RasterPreview", [&] {
        auto bot = std::make_unique<CountingBot>(&made);
        bots.push_back(bot.get());
        return bot;
    });
    peepster::BotSwitch feeder;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto module = peepster::Module::create({.logToStderr = false});
        ASSERT_TRUE(module);
        module->sendConfig(R"({"SceneTime":30,"SceneName":"RasterPreview"})");
        for (int i = 0; i < 10 && module->activeScene() != "RasterPreview"; ++i) module->step(0.05);
        ASSERT_EQ(module->activeScene(), "RasterPreview");
        // Installed only now, so that the switch first sees the scene it fed last time.
        module->engine().input().setSource(&feeder);
        for (int i = 0; i < 10; ++i) module->step(0.05);
        EXPECT_EQ(feeder.scene(), "RasterPreview");
        ASSERT_EQ(made, round + 1);  // a fresh bot for each module
        EXPECT_EQ(bots.back(), peepster::botForScene("RasterPreview"));
        EXPECT_GT(bots.back()->frames, 0);  // the live bot is fed, not the freed one
        module->engine().input().setSource(nullptr);
    }
    peepster::registerBot("RasterPreview", nullptr);
    peepster::resetBots();
}

}  // namespace

namespace {

TEST(StartButtonBot, PressesStartOncePerLoadLikeAPlayer) {
    peepster::registerAllBots();
    auto module = peepster::Module::create({.logToStderr = false});
    ASSERT_TRUE(module);
    peepster::BotSwitch bots;
    module->engine().input().setSource(&bots);
    module->sendConfig(R"({"SceneTime":30,"SceneName":"RasterPreview"})");
    auto panelScale = [&] {
        auto* panel = module->engine().findObjectOfType<Pano_MainBase>();
        return panel ? panel->transform().localScale().x : -1.f;
    };
    for (int i = 0; i < 20; ++i) module->step(0.02);
    EXPECT_EQ(panelScale(), 1.f);  // not before its delay
    for (int i = 0; i < 100; ++i) module->step(0.02);
    EXPECT_EQ(panelScale(), 0.f);
    // Back to the start panel (IsMain true): the reloaded scene waits, and the bot presses again.
    module->engine().findObjectOfType<Pano_GameBase>()->Button_SetMainOnClick();
    for (int i = 0; i < 20; ++i) module->step(0.02);
    EXPECT_EQ(panelScale(), 1.f);
    for (int i = 0; i < 100; ++i) module->step(0.02);
    EXPECT_EQ(panelScale(), 0.f);
    module->engine().input().setSource(nullptr);
}

}  // namespace
