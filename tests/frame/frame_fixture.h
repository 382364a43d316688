#pragma once
// Small fixtures for the training-frame tests: a headless engine with the process-wide state
// reset, and hand-built widget trees standing in for what the scene files build.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/singleton.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/background_running.h"
#include "frame/game_entry.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "frame/tip_perfab_manager.h"
#include "frame/training_clock.h"
#include "frame/training_report.h"
#include "frame/vanta_or_move.h"
#include "resources/resource_manager.h"
#include "resources/template_library.h"
#include "support/scene_slots.h"

namespace frame_test {

/// Puts every process-wide slot of the frame back to its first state.
inline void resetProcessState() {
    StaticDate::Reset();
    TrainingReport::Clear();
    TrainingClock::Reset();
    Pano_GameBase::IsMain = true;
    test_support::clearSceneSlots<VantaOrMove, TipPerfabManager>();
    ResourceManager::Release();
    TemplateLibrary::Clear();
}

/// A headless engine (no rendering, silent audio, fixed seed) around each test.
class FrameTest : public ::testing::Test {
protected:
    /// Frames of 0.25 s add up to whole seconds exactly.
    static constexpr double kStep = 0.25;

    void SetUp() override { makeEngine({}); }
    void TearDown() override {
        engine_.reset();
        resetProcessState();
        engine::Log::setStderr(true);
    }

    /// Replaces the engine (screen settings differ between some tests).
    void makeEngine(engine::EngineConfig config) {
        engine_.reset();
        resetProcessState();
        engine::Log::setStderr(false);
        config.seed = 7;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setRenderingEnabled(false);
        engine::random().seed(7);
    }

    engine::Engine& engine() { return *engine_; }
    void step(int frames = 1, double dt = kStep) {
        for (int i = 0; i < frames; ++i) engine_->step(dt);
    }
    /// Loads `name` and runs the frame that activates it.
    void loadNow(const std::string& name) {
        engine_->loadSceneAsync(name, false);
        step();
        ASSERT_EQ(engine_->activeSceneName(), name);
    }

    std::unique_ptr<engine::Engine> engine_;
};

// --- widget trees -----------------------------------------------------------------------------

/// A screen-space canvas object (Canvas + CanvasScaler with the 1024 x 768 reference).
inline engine::GameObject& makeCanvas(engine::Scene& scene, std::string name = "Canvas") {
    engine::GameObject& canvas = scene.createObject(std::move(name));
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    return canvas;
}

/// A UI child: a RectTransform filling its parent.
inline engine::GameObject& uiChild(engine::GameObject& parent, std::string name) {
    engine::GameObject& child = parent.createChild(std::move(name));
    auto& rect = child.addComponent<engine::RectTransform>();
    rect.setAnchors({0.f, 0.f}, {1.f, 1.f});
    return child;
}

inline engine::Text& textChild(engine::GameObject& parent, std::string name, std::string initial = {}) {
    auto& text = uiChild(parent, std::move(name)).addComponent<engine::Text>();
    text.setText(std::move(initial));
    return text;
}

/// A button placed at `center` (canvas units) with a 100 x 60 rect, anchored at the lower left.
inline engine::Button& buttonChild(engine::GameObject& parent, std::string name, engine::Vec2 center = {100, 100}) {
    engine::GameObject& o = parent.createChild(std::move(name));
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.setAnchors({0.f, 0.f}, {0.f, 0.f});
    rect.setSizeAndPosition({100.f, 60.f}, center);
    o.addComponent<engine::Image>();
    return o.addComponent<engine::Button>();
}

/// The HUD tree under `canvas`: LeftControl with the five rows, RightControl with the three
/// buttons, an AudioSource for the music.
inline Pano_GameBase& makeHud(engine::GameObject& canvas, std::vector<std::string> rows = {"时间", "分数"}) {
    engine::GameObject& hud = uiChild(canvas, "Pano_GameBase");
    engine::GameObject& left = uiChild(hud, "LeftControl");
    const char* rowNames[][2] = {{"Time", "Text_Time"},
                                 {"Score", "Text_Score"},
                                 {"Level", "Text_Level"},
                                 {"PassScore", "Text_PassScore"},
                                 {"NextLevel", "Text_NextLevel"}};
    for (const auto& row : rowNames) {
        engine::GameObject& r = uiChild(left, row[0]);
        textChild(r, "Text_Title", "title");
        textChild(r, row[1], "editor");
    }
    engine::GameObject& right = uiChild(hud, "RightControl");
    buttonChild(right, "Button_Refresh", {900, 700});
    buttonChild(right, "Button_SetMain", {900, 600});
    buttonChild(right, "Button_Music", {900, 500});
    hud.addComponent<engine::AudioSource>();
    auto& base = hud.addComponent<Pano_GameBase>();
    base.GameingChooseList = std::move(rows);
    return base;
}

/// The value text of HUD row `row` in the live scene.
inline engine::Text* hudValue(engine::Engine& e, int row) {
    auto* hud = e.findObjectOfType<Pano_GameBase>();
    if (!hud || static_cast<size_t>(row) >= hud->SetTextName.size()) return nullptr;
    return hud->SetTextName[static_cast<size_t>(row)].get();
}

/// "Main": the receiver on an object named "VantaOrMove", with a loading text.
inline void buildMain(engine::Scene& scene) {
    engine::GameObject& canvas = makeCanvas(scene, "VantaOrMove");
    engine::Text& loading = textChild(canvas, "LoadText", "Loading");
    canvas.addComponent<VantaOrMove>().LoadText = &loading;
    // Something after the receiver, so that a scene whose first root turns persistent still
    // wakes the rest.
    makeCanvas(scene, "MainBackground");
}

/// A game scene with the shared frame's raster background and HUD (rows "时间", "分数").
inline void buildGame(engine::Scene& scene, const SceneConfig& config) {
    engine::GameObject& back = makeCanvas(scene, "Background");
    engine::GameObject& ground = uiChild(back, "BackgroundRunning");
    ground.addComponent<engine::Image>().type = engine::Image::Type::Tiled;
    uiChild(ground, "Spiral").addComponent<engine::Image>();
    auto& raster = ground.addComponent<BackgroundRunning>();
    if (config) raster.TakeConfig(*config);
    engine::GameObject& canvas = makeCanvas(scene);
    makeHud(canvas);
}

/// Registers "Main", "Flapwing" and "Skyhop" (both game scenes are the same fixture).
inline void registerScenes(engine::Engine& e) {
    e.sceneRegistry().add("Main", buildMain);
    e.sceneRegistry().add("Flapwing", peepster::builderWithRunConfig(buildGame));
    e.sceneRegistry().add("Skyhop", peepster::builderWithRunConfig(buildGame));
}

/// A configuration text.
inline std::string configJson(int sceneTime, std::string scene = "Flapwing", int typeId = 2,
                              std::string raster = "thebigsquare_blackandred", float speed = 180.f) {
    ReceiveLocalData d;
    d.SceneTime = sceneTime;
    d.SceneName = std::move(scene);
    d.RasterTypeID = typeId;
    d.RasterName = std::move(raster);
    d.RasterSpeed = speed;
    return d.ToJson();
}

/// Delivers a host call to the receiver at the next frame.
inline void postConfig(engine::Engine& e, std::string json) {
    e.host().post({"VantaOrMove", "ReceiveGameConfigMessage", std::move(json)});
}

}  // namespace frame_test
