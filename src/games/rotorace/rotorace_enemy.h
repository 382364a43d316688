#pragma once
// What every enemy of the helicopter game shares: hit points with a shrinking bar, a first
// approach to a target point with critically damped smoothing, bursts of bullets from a fire
// point, and hits by the player's bullets with the kill's rewards (explosion, coins, bonus
// points, the boss flags and the victory). On its own it is the component of the "Big Boss".

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "games/rotorace/rotorace_shared_pool.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_Enemy: what a copy of it keeps (see engine::Component).
struct Helicopter_EnemyData {
    /// Approach smoothing time, seconds.
    float smoothTime = 0.4f;
    /// Current hit points (the scene's value is the full amount, copied on the first frame).
    int32_t HP = 100;
    /// Score points for the kill.
    int32_t bonus = 1;
    /// The bar whose local x scale shows HP / originalHP.
    engine::Ref<engine::Transform> hpBar;
    /// Coins dropped at the kill.
    int32_t amountOfCoin = 0;
    /// Template of this enemy's bullets ("EBullet", moved by Helicopter_BulletMove).
    engine::Ref<engine::GameObject> bulletTemplate;
    /// Seconds between the shots of a burst.
    float fireRate = 0.1f;
    /// Shots per burst.
    int32_t bulletLimit = 1;
};

/// Base of every enemy; enemies are pooled, so every kind resets itself when enabled.
class Helicopter_Enemy : public engine::ComponentWith<Helicopter_EnemyData> {
public:
    /// Object names that select the boss behaviour (exact text).
    static constexpr const char* kBossName = "Boss";
    static constexpr const char* kBigBossName = "Big Boss";
    /// Seconds between two bursts of the shared firing routine.
    static constexpr float kBurstPause = 2.f;
    /// An enemy has arrived once it is less than this to the right of its target.
    static constexpr float kArrivalDistance = 0.1f;

    Helicopter_Enemy() = default;

    /// The enemy is still on its first approach.
    bool approaching() const { return firstStage; }
    /// The point the approach heads for.
    engine::Vec3 targetPosition() const { return firstTargetPos; }
    /// Full hit points (0 before the first frame).
    int32_t fullHP() const { return originalHP; }
    /// This enemy's bullet pool, in the order it is searched from the end (for tests).
    std::vector<engine::Ref<engine::GameObject>> bullets() const { return bulletList.entries(); }

    /// Looks up the three fire points by tag and takes the controller's bulletsHolder.
    void awake() override;
    /// An empty bullet pool; originalHP = HP.
    void start() override;
    /// Restarts the approach toward (endPosBigBoss, y) with full hit points.
    void onEnable() override;
    /// The approach.
    void update() override;
    /// Hits by "PBullet" and "Mini PBullet".
    void onTriggerEnter(engine::Collider2D& other) override;

    /// The view's right edge moved by `dx` (the screen changed shape): the lines measured from
    /// it move along. Here the approach target (the big boss's stop, just inside the edge);
    /// where the object stands is the scene's to move.
    virtual void FollowRightEdge(float dx);

protected:
    /// The approach: smoothing toward firstTargetPos; on arrival, clears firstStage and starts
    /// firing (three fire points for a boss, else the kind's own "Shoot").
    void approach();
    /// Full hit points and a full bar, if the first frame has copied them.
    void restoreHP();
    /// Brings one bullet out at `firePoint`: the pool's free one moved there and activated, or a
    /// new copy when the pool is empty or every bullet is in flight.
    void fireOne(engine::Transform* firePoint);
    /// A copy of bulletTemplate at `firePoint` under bulletsHolder, appended to bulletList.
    void CreateNewBullet(engine::Transform* firePoint);

    engine::Ref<engine::Transform> bulletsHolder;
    /// The holder's bullets as they stood when firing started, then the ones made here since.
    Helicopter_SharedPool bulletList;
    engine::Vec3 currentVelocity;
    engine::Vec3 firstTargetPos;
    int32_t originalHP = 0;
    bool firstStage = false;

private:
    /// Bursts of bulletLimit shots fireRate apart, kBurstPause between bursts, until game over.
    engine::Routine Shoot(engine::Ref<engine::Transform> firePoint);
    /// Sound, kill count, explosion, bounty, reward by name and level, deactivation.
    void Kill();
    /// The reward of the kill by the enemy's name and the level.
    void Reward();

    engine::Ref<engine::Transform> firePoint1;
    engine::Ref<engine::Transform> firePoint2;
    engine::Ref<engine::Transform> firePoint3;
};
