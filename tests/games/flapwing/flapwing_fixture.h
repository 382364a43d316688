#pragma once
// A headless engine with the real scene catalog and "Flapwing" loaded, a fixed seed and a fixed
// step, and the few moves a player makes: press the start button, tap, hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/rect_transform.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "games/flapwing/flapwing_bird.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/flapwing_pipe.h"
#include "games/flapwing/scene/flapwing_scene.h"
#include "host/module.h"
#include "host/game_catalog.h"
#include "support/game_fixture.h"
#include "support/scene_slots.h"

namespace bird_test {

using test_support::kStep;

class FlapwingTest : public test_support::GameTest {
protected:
    void SetUp() override { makeGameEngine(); }
    void resetState() override {
        peepster::resetProcessState();
        test_support::clearSceneSlots<Bird_GameManager>();
    }

    /// Loads "Flapwing" and runs the frame that brings it up.
    void load() {
        engine_->loadSceneAsync("Flapwing", false);
        step();
        ASSERT_EQ(engine_->activeSceneName(), "Flapwing");
        ASSERT_NE(Bird_GameManager::Instance().get(), nullptr);
    }

    Bird_GameManager& gm() { return *Bird_GameManager::Instance().get(); }
    /// A handle that reads none once the scene loaded now has been replaced (a reload may put
    /// the new scene's objects at the old addresses, so pointers cannot tell).
    engine::Ref<engine::GameObject> sceneMarker() { return &gm().gameObject(); }
    engine::GameObject& bird() { return *engine_->findWithTag("Player"); }
    engine::Rigidbody2D& body() { return *bird().getComponent<engine::Rigidbody2D>(); }
    std::vector<Bird_Pipe*> pipes() { return engine_->findObjectsOfType<Bird_Pipe>(); }

    /// A point of the screen clear of every button.
    engine::Vec2 playPoint() const {
        return {static_cast<float>(engine_->screenWidth()) * 0.5f,
                static_cast<float>(engine_->screenHeight()) * 0.25f};
    }
    /// Presses and releases the start panel's button, as a finger would.
    void pressStart() { pressStartButton(); }
    /// Holds the pointer down for `frames` frames, then lets go (the release takes one more frame).
    void hold(int frames, double dt = kStep) {
        engine_->input().queuePointerDown(playPoint());
        step(frames, dt);
        engine_->input().queuePointerUp(playPoint());
        step(1, dt);
    }
    /// Loads the scene, presses start and taps once: the bird is alive and falling.
    void startPlaying() {
        load();
        pressStart();
        ASSERT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_MENU);
        hold(1);
        ASSERT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_PLAYING);
    }
};

/// Counts the solid contacts that begin on its object.
class ContactCounter : public engine::Component {
public:
    int count = 0;
    void onCollisionEnter(engine::Collision2D&) override { ++count; }
};

}  // namespace bird_test
