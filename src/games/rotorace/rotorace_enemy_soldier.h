#pragma once
// Soldiers, watch towers and cars, told apart by the object's tag. A soldier ("Enemy") glides in
// from beyond the right edge to a random hover point, fires one burst, waits and dashes off to
// the left. A tower ("Belvedere") scrolls left from where it stands; a car ("ECar") drives in
// from beyond the right edge; both fire one burst at once. Each leaves play past its end line
// beyond the left edge and is reset for reuse.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"
#include "games/rotorace/rotorace_enemy.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_EnemySoldier: what a copy of it keeps (see engine::Component).
struct Helicopter_EnemySoldierData {
    /// Where this enemy's bullets appear.
    engine::Ref<engine::Transform> firePoint;
    /// Highest and lowest entry y of a soldier.
    float maxPosSpawn = 3.f;
    float minPosSpawn = -4.f;
    /// Lowest and highest hover x of a soldier.
    float firstPosition1 = 8.f;
    float firstPosition2 = 9.7f;
    /// Leftward speed, world units per second.
    float speed = 15.f;
    /// Seconds between a soldier's arrival and its dash.
    float waitTimeBeforeMove = 0.5f;
};

/// Soldier, tower or car; on the three enemy templates and the towers of the levels.
class Helicopter_EnemySoldier
    : public engine::ComponentWith<Helicopter_EnemySoldierData, Helicopter_Enemy> {
public:
    /// The three sorts by tag.
    enum class Kind { Soldier, Tower, Car };

    Helicopter_EnemySoldier() = default;

    /// "Shoot" and "StartSecondStage" are startable by name.
    static void registerCalls(engine::CallTable& table);

    /// Entry and end lines from the view: a tower enters where it stands, a soldier or a car
    /// just beyond the right edge; all leave just beyond the left edge.
    void SetStartPosAndEndPos();

    /// The sort of this enemy, by its tag.
    Kind kind() const;
    /// x of the entry point and of the end line.
    float entryX() const { return startPos; }
    float endX() const { return endPos; }
    /// A soldier may dash.
    bool dashing() const { return secondStage; }

    /// Takes spriteRender and the controller's bulletsHolder (no fire points).
    void awake() override;
    /// The base's first-frame step.
    void start() override;
    /// Full hit points; the approach target was set when the object was disabled.
    void onEnable() override;
    /// Approach, burst, wait and dash (soldier); burst and scroll (tower, car).
    void update() override;
    /// Reset for reuse.
    void onDisable() override;
    /// The entry line moves with the right edge (a tower's with the stand the scene gives it);
    /// a soldier's hover point and every end line stay.
    void FollowRightEdge(float dx) override;

private:
    /// Waits waitTimeBeforeMove, then lets the soldier dash.
    engine::Routine StartSecondStage();
    /// One burst from firePoint, then it ends.
    engine::Routine Shoot();
    /// A copy of bulletTemplate at firePoint under bulletsHolder, appended to bulletList.
    void CreateNewBullet();
    /// Moves left by the frame time x speed (if `move`); deactivates past the end line.
    void moveLeft(bool move);

    engine::Ref<engine::SpriteRenderer> spriteRender;
    float startPos = 0.f;
    float endPos = 0.f;
    bool secondStage = false;
    bool activeSecondStage = false;
};
