#pragma once
// A headless engine with the real scene catalog and "Skyhop" registered, a fixed seed and a fixed
// step, and the few moves a player makes: press the start button, press one half of the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/rect_transform.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "games/skyhop/scene/skyhop_scene.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_platform_spawner.h"
#include "games/skyhop/skyhop_player_controller.h"
#include "games/skyhop/skyhop_sound_manager.h"
#include "host/module.h"
#include "host/game_catalog.h"
#include "support/game_fixture.h"
#include "support/scene_slots.h"

namespace skyhop_test {

using test_support::kStep;

/// Puts the process-wide state back, the platform game's singleton slots included.
inline void resetState() {
    peepster::resetProcessState();
    test_support::clearSceneSlots<Skyhop_GameManager, Skyhop_ManagerVars, Skyhop_SoundManager,
                                  Skyhop_ObjectPool>();
}

class SkyhopTest : public test_support::GameTest {
protected:
    void SetUp() override { makeEngine(1280, 720); }
    void resetState() override { skyhop_test::resetState(); }

    /// A fresh engine with a screen of `width` x `height` pixels.
    void makeEngine(int width, int height) {
        makeGameEngine(width, height);
    }

    void stepSeconds(double seconds) { step(static_cast<int>(seconds / kStep + 0.5)); }
    /// Loads `name` (by default the real scene) and runs the frame that brings it up.
    void load(const std::string& name = "Skyhop") {
        engine_->loadSceneAsync(name, false);
        step();
        ASSERT_EQ(engine_->activeSceneName(), name);
        ASSERT_NE(Skyhop_GameManager::Instance().get(), nullptr);
    }
    /// Registers a variant of the scene: the real one, then `tweak` on it while it is built.
    void registerVariant(const std::string& name, std::function<void(engine::Scene&)> tweak) {
        engine_->sceneRegistry().add(name, [tweak](engine::Scene& s) {
            scenes::buildSkyhopScene(s, StaticDate::receiveLocalData);
            tweak(s);
        });
    }

    Skyhop_GameManager& gm() { return *Skyhop_GameManager::Instance().get(); }
    Skyhop_ObjectPool& pool() { return *Skyhop_ObjectPool::Instance().get(); }
    engine::GameObject* player() { return engine_->findWithTag("Player"); }
    Skyhop_PlayerController& controller() {
        return *player()->getComponent<Skyhop_PlayerController>();
    }
    engine::Rigidbody2D& body() { return *player()->getComponent<engine::Rigidbody2D>(); }

    /// Presses and releases the start panel's button, as a finger would, and lets the panel
    /// shrink away.
    void pressStart() {
        pressStartButton();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(gm().IsGameStarted);
        stepSeconds(0.6);
    }
    /// A tap at screen x `x` (low on the screen, clear of the HUD's buttons).
    void tapAt(float x) {
        const engine::Vec2 at{x, static_cast<float>(engine_->screenHeight()) * 0.2f};
        engine_->input().queuePointerDown(at);
        step();
        engine_->input().queuePointerUp(at);
        step();
    }
    /// A tap on the left (side < 0) or right half of the screen.
    void tapSide(int side) {
        const float w = static_cast<float>(engine_->screenWidth());
        tapAt(side < 0 ? w * 0.25f : w * 0.75f);
    }
    /// Steps until the player stands still (after a hop); false if it does not within 2 s.
    bool settle() {
        engine::Vec3 last = player()->transform().position();
        int still = 0;
        return stepUntil(
            [&] {
                const engine::Vec3 p = player()->transform().position();
                still = (std::fabs(p.x - last.x) < 1e-4f && std::fabs(p.y - last.y) < 1e-4f)
                            ? still + 1
                            : 0;
                last = p;
                return still >= 3;
            },
            2.0);
    }

    /// Positions of the active platforms of the path (tag "PlatForm").
    std::vector<engine::Vec3> platforms() {
        std::vector<engine::Vec3> out;
        for (engine::GameObject* o : engine_->findGameObjectsWithTag("PlatForm"))
            out.push_back(o->transform().position());
        return out;
    }
    /// The active platform standing where `at` is (within 0.01), or null.
    engine::GameObject* platformAt(engine::Vec3 at) {
        for (engine::GameObject* o : engine_->findGameObjectsWithTag("PlatForm")) {
            const engine::Vec3 p = o->transform().position();
            if (std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y) < 0.01f) return o;
        }
        return nullptr;
    }
    /// The side (-1 left, 1 right) of the platform one step up from the one the player stands
    /// on, reading the landing targets; 0 if neither has one.
    int sideOfNextPlatform() {
        if (platformAt(controller().nextLeft())) return -1;
        if (platformAt(controller().nextRight())) return 1;
        return 0;
    }
};

}  // namespace skyhop_test
