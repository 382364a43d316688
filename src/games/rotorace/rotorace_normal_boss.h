#pragma once
// A normal boss (object name "Boss", under a parent that carries its animation): it glides in
// from beyond the right edge to just inside it, then starts its parent's animation, fires bursts
// from the three fire points of the base class and salvos of rockets from its own position.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"
#include "games/rotorace/rotorace_enemy.h"

namespace engine {
class GameObject;
class LoopAnimation;
class SpriteRenderer;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_NormalBoss: what a copy of it keeps (see engine::Component).
struct Helicopter_NormalBossData {
    /// Rocket template ("ERocket", moved by Helicopter_BulletMove).
    engine::Ref<engine::GameObject> rocketTemplate;
    /// Seconds between the rockets of a salvo.
    float rocketFireRate = 0.1f;
    /// Rockets per salvo.
    int32_t rocketLimit = 1;
};

/// Component of the objects named "Boss".
class Helicopter_NormalBoss
    : public engine::ComponentWith<Helicopter_NormalBossData, Helicopter_Enemy> {
public:
    /// Added to fireRate for the pause after a salvo, seconds.
    static constexpr float kSalvoPause = 1.5f;

    Helicopter_NormalBoss() = default;

    /// "ShootRocket" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// x of the entry point (beyond the right edge) and of the stop (just inside it).
    float entryX() const { return startPos; }
    float stopX() const { return endPos; }
    /// This boss's rocket pool.
    std::vector<engine::Ref<engine::GameObject>> rockets() const { return rocketList.entries(); }

    /// The base's creation step, then the animation, the picture and the rockets' holder.
    void awake() override;
    /// The base's first-frame step, an empty rocket list, the entry and stop lines.
    void start() override;
    /// Restarts the approach toward the stop line with full hit points.
    void onEnable() override;
    /// The approach; once arrived, the parent's animation starts (once).
    void update() override;
    /// Back to the entry point for the next time.
    void onDisable() override;
    /// The entry and stop lines and the approach target move with the right edge.
    void FollowRightEdge(float dx) override;

private:
    /// The entry and stop lines from the view.
    void SetStartPosAndEndPos();
    /// Salvos of rocketLimit rockets rocketFireRate apart, fireRate + kSalvoPause between
    /// salvos, until game over.
    engine::Routine ShootRocket();
    /// A copy of rocketTemplate at the boss under rocketsHolder, appended to rocketList.
    void CreateNewRocket();

    engine::Ref<engine::LoopAnimation> anim;
    engine::Ref<engine::SpriteRenderer> spriteRender;
    engine::Ref<engine::Transform> rocketsHolder;
    /// The holder's rockets as they stood when the salvos started, then the ones made here since.
    Helicopter_SharedPool rocketList;
    float startPos = 0.f;
    float endPos = 0.f;
    bool activeSecondStage = false;
};
