#pragma once
// The automatic gun of the player's helicopter and of each drone: once the level has started it
// fires one pooled bullet after another, the bullet template and the interval chosen by the gun's
// tag and the upgrade level stored in the settings, until the game is over.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_Gun: what a copy of it keeps (see engine::Component).
struct Helicopter_GunData {
    /// Where bullets appear (scene data).
    engine::Ref<engine::Transform> firePoint;
    /// Parent of this gun's bullets (scene data; not the controller's bulletsHolder).
    engine::Ref<engine::Transform> bulletsHolder;
    /// Bullet template per upgrade level (index = level - 1; scene data).
    std::vector<engine::Ref<engine::GameObject>> bulletTypes;
    /// Seconds between two shots per upgrade level (index = level - 1; scene data).
    std::vector<float> fireRateTypes;
};

/// Base class of Helicopter_PlayerController and Helicopter_Drones.
class Helicopter_Gun : public engine::ComponentWith<Helicopter_GunData> {
public:
    /// Seconds a gun of another tag waits between passes.
    static constexpr float kOtherTagInterval = 1.f;

    Helicopter_Gun() = default;

    /// "Shoot" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// The template index and the interval for a gun tagged `tag` at the stored levels
    /// `playerGunLvl` and `dronesLvl`: index -1 when the tag makes no bullets (or the table has
    /// no entry), interval 1.0 s then.
    struct Choice {
        int index = -1;
        float interval = kOtherTagInterval;
    };
    Choice choose(std::string_view tag, int playerGunLvl, int dronesLvl) const;

    /// Every bullet this gun has made, active or not (for tests and benchmarks).
    const std::vector<engine::Ref<engine::GameObject>>& bullets() const { return bulletList; }
    /// The firing routine has been started.
    bool gunActivated() const { return activateGun; }
    /// Most bullets made for the stock, whatever the view and the interval say.
    static constexpr int kMaxStock = 64;
    /// Tops the bullet pool up, with inactive copies of the bullet the stored levels choose now,
    /// to as many as can be in flight at once: one shot per interval, each flying from the fire
    /// point out of the view's right edge (plus one). Called once the game's upgrades are bought,
    /// so that the gun fires from its pool from the first shot. A gun that has not had its first
    /// frame yet (a drone that has just come out) makes them at its first frame, after its list
    /// starts empty. Returns the copies made now.
    int StockBullets();

protected:
    /// First-frame step: an empty bullet list.
    void start() override;
    /// Per-frame step: starts Shoot once the controller's StartFire is set.
    void update() override;

    std::vector<engine::Ref<engine::GameObject>> bulletList;
    bool activateGun = false;
    bool started_ = false;
    bool stockWanted_ = false;

private:
    /// One shot per pass until the controller's GameOver.
    engine::Routine Shoot();
    /// A copy of `bulletTemplate` at the fire point under bulletsHolder, appended to bulletList;
    /// returns it (null when there is no fire point).
    engine::GameObject* CreateNewBullet(const engine::GameObject& bulletTemplate);
    /// The table lookup at the stored levels of now.
    Choice chooseNow() const;
};
