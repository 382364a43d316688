#pragma once
// A headless engine with the real scene catalog and "RotorAce", a fixed seed and a fixed step,
// and the moves a player makes: press the start button, hold and release the pointer.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/text.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/module.h"
#include "support/game_fixture.h"
#include "support/rotorace_slots.h"

namespace rotorace_test {

using test_support::kStep;

/// Puts the process-wide state back, the helicopter game's singleton slots included.
inline void resetState() {
    peepster::resetProcessState();
    test_support::clearRotorAceSlots();
}

class RotorAceTest : public test_support::GameTest {
protected:
    void SetUp() override { makeEngine(1280, 720); }
    void resetState() override { rotorace_test::resetState(); }

    void makeEngine(int width, int height, const std::filesystem::path& settingsPath = {}) {
        makeGameEngine(width, height, settingsPath);
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds / kStep + 0.5)); }

    /// Whether games start with the scene's pool stock (tests of the pools' growth turn it off).
    bool stockPools_ = true;

    /// Loads `name` (by default the real scene) and runs the frames that bring it up and give
    /// every component its first frame. Without `stockPools_` the scene's stock table is emptied
    /// before any game starts: the pools then begin as small as the game's own rules make them.
    void load(const std::string& name = "RotorAce") {
        engine_->loadSceneAsync(name, false);
        step(2);
        ASSERT_EQ(engine_->activeSceneName(), name);
        ASSERT_NE(Helicopter_HGameController::Current(), nullptr);
        ASSERT_NE(Helicopter_PlayerController::Instance(), nullptr);
        if (!stockPools_) controller().poolStock = {};
    }
    /// Registers a variant of the scene: the real one, then `tweak` on it while it is built.
    void registerVariant(const std::string& name, std::function<void(engine::Scene&)> tweak) {
        engine_->sceneRegistry().add(name, [tweak](engine::Scene& s) {
            scenes::buildRotorAceScene(s, StaticDate::receiveLocalData);
            tweak(s);
        });
    }
    /// Presses the start button and lets the hangar close.
    void pressStart() {
        pressStartButton();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(controller().helicopteCanTouch);
        stepSeconds(1.2);
    }
    /// Where a finger holds: low in the middle of the screen, clear of the HUD and the panel.
    engine::Vec2 touchPoint() const {
        return {static_cast<float>(engine_->screenWidth()) * 0.7f,
                static_cast<float>(engine_->screenHeight()) * 0.2f};
    }
    void press() {
        engine_->input().queuePointerDown(touchPoint());
        step();
    }
    void release() {
        engine_->input().queuePointerUp(touchPoint());
        step();
    }
    /// A one-frame tap: the first tap of a ready game starts the level.
    void tap() {
        press();
        release();
    }

    Helicopter_HGameController& controller() {
        return *Helicopter_HGameController::Current();
    }
    Helicopter_UIManager& ui() { return *Helicopter_UIManager::Instance().get(); }
    Helicopter_PlayerController& player() { return *Helicopter_PlayerController::Instance(); }
    engine::Rigidbody2D& body() { return *player().rigid2D.get(); }
    engine::SettingsStore& settings() { return engine_->settings(); }

    /// True while the sound manager's `source` plays.
    bool playing(Helicopter_SoundManager::SourceField source) {
        const engine::AudioSource* s = (Helicopter_SoundManager::Instance().get()->*source).get();
        return s && s->isPlaying();
    }
    /// The text of the scene object `name` (a HUD row value, the hangar's coins).
    std::string textOf(const char* name) {
        engine::GameObject* o = engine_->findByName(name);
        const engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<missing>");
    }
    /// A copy of the scene template `name` at `at`, active.
    engine::GameObject& spawn(const char* name, engine::Vec3 at) {
        const engine::GameObject* t = nullptr;
        for (const auto& candidate : engine_->activeScene()->templates())
            if (candidate->name() == name) t = candidate.get();
        if (!t) ADD_FAILURE() << "no template " << name;
        return *engine_->instantiate(*t, nullptr, at, {});
    }
};

}  // namespace rotorace_test
