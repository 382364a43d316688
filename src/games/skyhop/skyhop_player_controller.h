#pragma once
// The player: each press hops one step up to the left or right (by the half of the screen that
// was pressed); a downward ray scores new platforms and notices gaps, two short sideways rays
// notice spikes and obstacles; a death has the scene reloaded one second later.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class Camera;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Skyhop_GameManager;
class Skyhop_ManagerVars;

/// Scene data of Skyhop_PlayerController: what a copy of it keeps (see engine::Component).
struct Skyhop_PlayerControllerData {
    /// Layers the downward ray tests (scene data).
    engine::LayerMask platformLayer = engine::LayerMask::none();
    /// Layers the sideways rays test (scene data).
    engine::LayerMask obstaslcLayer = engine::LayerMask::none();
};

/// The player component. Its object (tag "Player") carries a dynamic Rigidbody2D, a
/// BoxCollider2D, a SpriteRenderer and the child "RayDown" at its feet.
class Skyhop_PlayerController : public engine::ComponentWith<Skyhop_PlayerControllerData> {
public:
    /// Height of a hop above the target point; gravity brings the player down from there.
    static constexpr float kHopHeight = 0.8f;
    /// Seconds of the sideways and of the upward part of a hop.
    static constexpr float kHopSecondsX = 0.2f;
    static constexpr float kHopSecondsY = 0.15f;
    /// Length of the downward ray and of each sideways ray, world units.
    static constexpr float kRayDown = 1.f;
    static constexpr float kRaySide = 0.3f;
    /// How far below the camera the player may drop before it is lost, world units.
    static constexpr float kBelowView = -6.f;
    /// Seconds from a death to the reload.
    static constexpr float kReloadDelay = 1.f;

    Skyhop_PlayerController() = default;

    /// "DealyShowGameOverPanel" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// The hop towards nextPlatfoemLeft or nextPlatfoemRight (by isMoveLeft), with its sound.
    void Jump();
    /// The downward ray; true over a "PlatForm" collider. Scores one point for each platform
    /// found that is not the one found last (the first of a game gives none).
    bool IsRayPlatform();
    /// The two sideways rays; true when either meets a collider tagged "Obstaslc".
    bool IsRayobstaslc();
    /// Waits one second, then has the game manager reload the scene.
    engine::Routine DealyShowGameOverPanel();

    /// The current hop goes left.
    bool movingLeft() const { return isMoveLeft; }
    /// A hop is under way.
    bool jumping() const { return isjump; }
    /// Targets of the next hop to either side (set on landing).
    engine::Vec3 nextLeft() const { return nextPlatfoemLeft; }
    engine::Vec3 nextRight() const { return nextPlatfoemRight; }
    /// The platform the downward ray found last, or null.
    engine::GameObject* lastPlatform() const;

    /// Takes the renderer, "RayDown" and the body.
    void awake() override;
    /// Half the screen width, the shared variables, the stored skin on the "Player" layer.
    void start() override;
    /// Input, then the fall, spike and view checks, while the game runs.
    void update() override;
    /// Landing on a "PlatForm" trigger: the next hop targets.
    void onTriggerEnter(engine::Collider2D& other) override;
    /// Touching a "PickUp": one diamond.
    void onCollisionEnter(engine::Collision2D& collision) override;

private:
    enum class Death { Falling, Spikes, OutOfView };
    void die(Skyhop_GameManager& gm, Death how);

    bool isMoveLeft = false;
    bool isjump = false;
    bool isMove = false;
    float mouseScreenWidth = 0.f;
    engine::Vec3 nextPlatfoemLeft;
    engine::Vec3 nextPlatfoemRight;
    engine::Ref<Skyhop_ManagerVars> vars;
    engine::Ref<engine::Rigidbody2D> my_Body;
    engine::Ref<engine::Transform> rayDown;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::GameObject> lastHitGo;
    // The scene's camera, looked up once.
    engine::Ref<engine::Camera> camera_;
};
