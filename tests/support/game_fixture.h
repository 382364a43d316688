#pragma once
// What every game's tests start from: a headless engine over the real assets and scene catalog,
// a fixed seed and a fixed step, and the start panel's button pressed as a finger would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/rect_transform.h"
#include "frame/static_date.h"
#include "host/game_catalog.h"

namespace test_support {

/// The frame length the game tests step with.
inline constexpr double kStep = 1.0 / 60.0;

/// A game test: owns the engine, steps it, and puts the process-wide state back after each test.
class GameTest : public ::testing::Test {
protected:
    /// Puts the process-wide state back, the game's singleton slots included.
    virtual void resetState() = 0;

    void TearDown() override {
        engine_.reset();
        resetState();
        engine::Log::setStderr(true);
    }

    /// A fresh engine (seed 7, rendering off, log off stderr) with a screen of `width` x
    /// `height` pixels and every scene of the catalog; its settings in `settingsPath`, or in
    /// memory.
    void makeGameEngine(int width = 1280, int height = 720,
                        const std::filesystem::path& settingsPath = {}) {
        engine_.reset();
        resetState();
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.assetRoot = PEEPSTER_TEST_ASSET_DIR;
        config.seed = 7;
        config.screenWidth = width;
        config.screenHeight = height;
        config.settingsPath = settingsPath;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setRenderingEnabled(false);
        engine::random().seed(7);
        peepster::registerAllScenes(engine_->sceneRegistry());
        // Long enough that the training countdown never ends a test's run.
        StaticDate::time = 100000;
    }

    /// The engine of the running test.
    engine::Engine& engine() { return *engine_; }
    /// Runs `frames` frames of `dt` seconds each.
    void step(int frames = 1, double dt = kStep) {
        for (int i = 0; i < frames; ++i) engine_->step(dt);
    }
    /// Steps until `done` holds (checked after each frame); false if `seconds` pass first.
    bool stepUntil(const std::function<bool()>& done, double seconds, double dt = kStep) {
        for (double t = 0; t < seconds; t += dt) {
            step(1, dt);
            if (done()) return true;
        }
        return false;
    }
    /// Presses and releases the start panel's button, one frame each, as a finger would.
    void pressStartButton() {
        engine::GameObject* button = engine_->findByName("Button_StartGame");
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at =
            button->getComponent<engine::RectTransform>()->screenRect().center();
        engine_->input().queuePointerDown(at);
        step();
        engine_->input().queuePointerUp(at);
        step();
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test_support
