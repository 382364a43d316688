// The training lasts what was prescribed: the end message comes within one frame of SceneTime
// seconds of game time after the run's scene started, whatever the frame rate and however many
// times the game scene was reloaded, and the report's trainedSeconds says the same.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "host/module.h"

namespace {

constexpr int kSceneTime = 9;

struct Frames {
    const char* name;
    std::vector<double> pattern;  // frame times, repeated
};

struct Case {
    const char* scene;
    Frames frames;
    int reloads;  // refresh presses spread over the run
};

struct Outcome {
    double sceneStart = -1.0;  // engine time at which the run's scene started
    double endAt = -1.0;       // engine time of the frame that sent the end message
    double longestFrame = 0.0;
    int reloadsDone = 0;
    int messages = 0;
    int timeLeft = -1;  // StaticDate::time at the end
    nlohmann::json report;
};

Outcome play(const Case& c) {
    Outcome o;
    peepster::ModuleConfig config;
    config.logToStderr = false;
    config.onMessage = [&o](std::string_view) { ++o.messages; };
    auto module = peepster::Module::create(config);
    EXPECT_TRUE(module);
    if (!module) return o;
    engine::Engine& e = module->engine();
    module->sendConfig(R"({"SceneTime":)" + std::to_string(kSceneTime) + R"(,"SceneName":")" +
                       c.scene +
                       R"(","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})");
    const double reloadEvery = static_cast<double>(kSceneTime) / (c.reloads + 1);
    double nextReload = reloadEvery;
    engine::Ref<Pano_GameBase> lastHud;
    bool sawHud = false;
    for (size_t frame = 0; frame < 20000 && o.messages == 0; ++frame) {
        const double dt = c.frames.pattern[frame % c.frames.pattern.size()];
        module->step(dt);
        o.longestFrame = std::max(o.longestFrame, static_cast<double>(e.deltaTime()));
        if (o.messages > 0) {
            o.endAt = e.time();
            break;
        }
        auto* hud = e.findObjectOfType<Pano_GameBase>();
        if (!hud) continue;
        if (o.sceneStart < 0.0) o.sceneStart = e.time() - e.deltaTime();
        // Reloads of every kind count: the game's own restarts and the refresh button's.
        if (sawHud && lastHud.destroyed()) ++o.reloadsDone;
        lastHud = hud;
        sawHud = true;
        if (c.reloads > 0 && e.time() - o.sceneStart >= nextReload) {
            hud->Button_RefreshOnClick();
            nextReload += reloadEvery;
        }
    }
    o.report = nlohmann::json::parse(module->report());
    o.timeLeft = StaticDate::time;
    return o;
}

TEST(TrainingClock, EndsWithinOneFrameOfSceneTimeAtEveryFrameRateAndReloadCount) {
    const std::vector<Frames> rates = {
        {"30 fps", {1.0 / 30}},
        {"60 fps", {1.0 / 60}},
        {"120 fps", {1.0 / 120}},
        {"uneven", {1.0 / 50, 1.0 / 90, 1.0 / 30, 0.0125, 1.0 / 144, 0.01}},
    };
    std::vector<Case> cases;
    for (const char* scene : {"Flapwing", "Skyhop", "RotorAce", "RasterPreview"})
        for (const Frames& f : rates)
            for (int reloads : {0, 8}) cases.push_back({scene, f, reloads});
    // RotorAce's games are slow to build: a few more reload counts where the clock is most
    // likely to slip, on the frames that sum least exactly.
    for (int reloads : {1, 3, 20}) cases.push_back({"Skyhop", rates[3], reloads});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.frames.name + ", " +
                     std::to_string(c.reloads) + " reloads");
        const Outcome o = play(c);
        ASSERT_EQ(o.messages, 1);
        ASSERT_GE(o.sceneStart, 0.0);
        EXPECT_GE(o.reloadsDone, c.reloads);
        const double trained = o.endAt - o.sceneStart;
        // Not before the time is up, and no later than the frame that fills it.
        EXPECT_GE(trained, kSceneTime - 1e-6);
        EXPECT_LT(trained, kSceneTime + o.longestFrame + 1e-6);
        EXPECT_NEAR(o.report["trainedSeconds"].get<double>(), trained, 1.5e-3);
        EXPECT_TRUE(o.report["ended"].get<bool>());
        EXPECT_EQ(o.timeLeft, 0);
    }
}

}  // namespace
