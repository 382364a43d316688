#pragma once
// A headless module for the scene tests: the real scene catalog, a fixed step, and helpers to
// find objects and press on-screen widgets through the input layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "host/module.h"

namespace host_test {

class SceneTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override { make(1280, 720, false); }
    void TearDown() override { module_.reset(); }

    void make(int width, int height, bool fullScreen) {
        module_.reset();
        peepster::ModuleConfig config;
        config.width = width;
        config.height = height;
        config.fullScreen = fullScreen;
        config.logToStderr = false;
        module_ = peepster::Module::create(config);
        ASSERT_TRUE(module_);
    }
    engine::Engine& engine() { return module_->engine(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) module_->step(kStep);
    }
    void seconds(double s) { step(static_cast<int>(s / kStep + 0.5)); }
    /// Starts a run of `scene` for `time` seconds and steps until it is up.
    void play(const std::string& scene, int time = 60) {
        module_->sendConfig(
            R"({"SceneTime":)" + std::to_string(time) + R"(,"SceneName":")" + scene +
            R"(","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})");
        for (int i = 0; i < 5 && module_->activeScene() != scene; ++i) step();
        ASSERT_EQ(module_->activeScene(), scene);
    }
    /// The object at `path` ("Root/Child/...") among the live objects, inactive ones included.
    engine::GameObject* find(std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (engine::Scene* s : engine().loadedScenes())
            for (const auto& root : s->roots())
                if (root->name() == rootName)
                    return slash == std::string_view::npos ? root.get()
                                                           : root->find(path.substr(slash + 1));
        return nullptr;
    }
    engine::Rect screenRect(std::string_view path) {
        engine::GameObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->screenRect() : engine::Rect{};
    }
    /// A tap in the middle of the widget at `path`, held for one frame.
    void tap(std::string_view path) {
        const engine::Vec2 c = screenRect(path).center();
        engine().input().queuePointerDown(c);
        step();
        engine().input().queuePointerUp(c);
        step();
    }

    std::unique_ptr<peepster::Module> module_;
};

}  // namespace host_test
