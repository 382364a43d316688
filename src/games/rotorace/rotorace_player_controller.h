#pragma once
// The helicopter the player flies: holding the pointer lifts it at a fixed speed, letting go lets
// its body fall; the first touch of a game starts the level. Its gun (the base class) fires by
// itself once the level has started. Enemy bullets and rammed enemies cost hit points, rescued
// parachutists give some back, coins are collected; at zero hit points it explodes and a short
// routine ends the game.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"
#include "games/rotorace/rotorace_gun.h"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Helicopter_Drones;

/// Scene data of Helicopter_PlayerController: what a copy of it keeps (see engine::Component).
struct Helicopter_PlayerControllerData {
    /// The helicopter's body (scene data; gravity and initial constraints from the scene).
    engine::Ref<engine::Rigidbody2D> rigid2D;
    /// Upward speed while the pointer is held, world units per second.
    float flyForce = 2.f;
    /// Distance of the start x from the left edge of the view.
    float extraDistance = 0.f;
    /// The two drones (scene data).
    engine::Ref<Helicopter_Drones> drones1;
    engine::Ref<Helicopter_Drones> drones2;
    /// Highest upgrade levels the hangar may buy; at exactly maxUpgradedDronesLvl the second
    /// drone flies.
    int32_t maxUpgradedArmorLvl = 1;
    int32_t maxUpgradedGunLvl = 1;
    int32_t maxUpgradedDronesLvl = 1;
    /// Notice activated at each rescue (scene data).
    engine::Ref<engine::GameObject> notifyRescued;
};

/// The player helicopter (tag "Player"); one per scene: a second one destroys itself.
class Helicopter_PlayerController
    : public engine::ComponentWith<Helicopter_PlayerControllerData, Helicopter_Gun> {
public:
    /// Highest world y at which holding the pointer still lifts.
    static constexpr float kCeilingY = 5.f;
    /// Hit points per armour level, and what one enemy bullet or collision costs.
    static constexpr int32_t kArmorHP = 100;
    static constexpr int32_t kHitCost = 10;
    /// Hit points a rescue gives.
    static constexpr int32_t kRescueHP = 10;
    /// Seconds from the start of dying to the end of the game.
    static constexpr float kDieSeconds = 1.5f;

    /// The registered helicopter, or null (also once its object has been destroyed).
    static Helicopter_PlayerController* Instance() { return s_instance.get(); }

    /// The helicopter has died in this run.
    bool Dead = false;

    Helicopter_PlayerController() = default;

    /// "Shoot" and "Die" are startable by name.
    static void registerCalls(engine::CallTable& table);

    /// Prepares a run: drones by "dronesLvl", start position, hit points by "armorLvl", HUD,
    /// flags, the old bullets destroyed, the controller's Reset.
    void SetUp();
    /// Pointer pressed: held from now; the first press of a ready game starts the level.
    void PointerDown();
    /// Pointer released.
    void PointerUp();
    /// Activates or deactivates both drones' objects.
    void ActiveOrInActiveDrones(bool value);
    /// The bullet stock of the helicopter's gun and of each drone that flies (StockBullets);
    /// returns the copies made.
    int StockGuns();

    /// Current hit points.
    int32_t hitPoints() const { return HP; }
    /// The pointer is held.
    bool touching() const { return isTouching; }
    /// World x SetUp places the helicopter at.
    float startX() const { return startPoint; }

    /// Registration (or self-destruction when another helicopter lives).
    void awake() override;
    /// The gun's first-frame step, then the start position.
    void start() override;
    /// The gun's per-frame step, then flight control.
    void update() override;
    /// Coins, enemies, enemy bullets and parachutists.
    void onTriggerEnter(engine::Collider2D& other) override;

private:
    void SetstartPosition();
    void SetUpHelicopter();
    /// Explosion, drones off, Die.
    void startDying();
    /// Sounds, Dead, the controller's routines stopped, the body frozen, GameOver; 1.5 s later
    /// the UI manager ends the game.
    engine::Routine Die();
    /// Takes one hit's hit points and reports them; starts dying at 0.
    void takeHit();

    static inline engine::Ref<Helicopter_PlayerController> s_instance;

    float startPoint = 0.f;
    int32_t HP = 100;
    bool isTouching = false;
    // Set on a second helicopter, which only waits for its destruction.
    bool duplicate_ = false;
};
