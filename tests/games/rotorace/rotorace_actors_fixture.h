#pragma once
// A started "RotorAce" game (the start button pressed, the hangar closed, the level not yet
// started, so nothing comes by itself) and what the actor tests do in it: bring an enemy out,
// shoot it with the helicopter's bullets, and watch which projectiles come out when.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_normal_boss.h"
#include "games/rotorace/scene/rotorace_actors.h"
#include "rotorace_fixture.h"

namespace rotorace_test {

class ActorTest : public RotorAceTest {
protected:
    void SetUp() override {
        RotorAceTest::SetUp();
        startGame();
    }
    void startGame() {
        // Enough armour that the enemies of a test never bring the helicopter down.
        settings().setInt(Helicopter_Const::ARMOR_LEVEL, 5);
        load();
        pressStart();
    }

    /// The view's right edge in world units.
    float rightEdge() {
        const engine::Camera* camera = engine::Camera::main();
        return camera->screenToWorldPoint({0.f, 0.f, 0.f}).x + camera->viewWidth();
    }
    float leftEdge() { return engine::Camera::main()->screenToWorldPoint({0.f, 0.f, 0.f}).x; }

    /// The boss object under a normal boss's rig.
    Helicopter_NormalBoss& normalBoss(engine::GameObject& rig) {
        return *rig.findChild(Helicopter_Enemy::kBossName)->getComponent<Helicopter_NormalBoss>();
    }
    Helicopter_Enemy& bigBoss() {
        return *controller().bigBoss.get()->getComponent<Helicopter_Enemy>();
    }
    /// Entry 0 of an enemy pool (1 to 3), released.
    Helicopter_EnemySoldier& release(int kind) {
        auto& pool = kind == 1   ? controller().enemyListT1
                     : kind == 2 ? controller().enemyListT2
                                 : controller().enemyListT3;
        engine::GameObject& o = *pool.front().get();
        o.setActive(true);
        return *o.getComponent<Helicopter_EnemySoldier>();
    }
    /// Tower `index` of level 3, released as the level scripts release it.
    Helicopter_EnemySoldier& releaseTower(int index = 0) {
        engine::GameObject& o = *controller().belvedere_level3[static_cast<size_t>(index)].get();
        o.setActive(true);
        auto& tower = *o.getComponent<Helicopter_EnemySoldier>();
        tower.SetStartPosAndEndPos();
        return tower;
    }
    /// Steps until `enemy` has arrived (false if it takes more than 10 s).
    bool arrive(const Helicopter_Enemy& enemy) {
        return stepUntil([&] { return !enemy.approaching(); }, 10.0);
    }

    /// One of the helicopter's bullets (damage 10 unless set) dropped onto `enemy`; the hit
    /// lands at the next physics step.
    void shoot(const Helicopter_Enemy& enemy, int damage = 10,
               const char* bullet = "PlayerBullet_1") {
        engine::GameObject& b = spawn(bullet, enemy.transform().position());
        b.getComponent<Helicopter_BulletMove>()->damage = damage;
        step();
    }

    /// The times (seconds from the first) at which projectiles under `holder` came out, one
    /// entry per projectile (a new one, or a pooled one activated again), over `seconds` from
    /// the first; the first may take up to 10 s to come.
    std::vector<double> launches(engine::Transform& holder, double seconds) {
        // Those already in flight do not count.
        auto active = [&holder] {
            std::set<engine::GameObject*> now;
            engine::GameObject& h = holder.gameObject();
            for (size_t i = 0; i < h.childCount(); ++i)
                if (h.child(i)->activeSelf()) now.insert(h.child(i));
            return now;
        };
        std::set<engine::GameObject*> out = active();
        std::vector<double> times;
        double first = -1;
        for (double t = 0; t < seconds + 10.0; t += test_support::kStep) {
            if (first >= 0 && engine().time() - first >= seconds) break;
            step();
            const std::set<engine::GameObject*> now = active();
            for (engine::GameObject* o : now) {
                if (out.count(o)) continue;
                if (first < 0) first = engine().time();
                times.push_back(engine().time() - first);
            }
            out = now;
        }
        return times;
    }
    /// `times` grouped into distinct moments (launches less than a frame apart are one).
    static std::vector<double> moments(const std::vector<double>& times) {
        std::vector<double> out;
        for (double t : times)
            if (out.empty() || t - out.back() > 0.5 * test_support::kStep) out.push_back(t);
        return out;
    }
    /// Expects `got` to be `want`, each within one frame.
    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1.01 * test_support::kStep) << "moment " << i;
    }
};

}  // namespace rotorace_test
