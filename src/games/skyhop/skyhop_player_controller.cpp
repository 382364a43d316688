/*
 * Carries the player from press to landing to death. A press in update starts tweens towards a
 * target stored by the last landing, and isjump blocks further presses until onTriggerEnter clears
 * it and stores new targets. After the input, the same frame looks for a fall, a spike hit and a
 * drop out of view; each leads to die, which sets IsGameOver on the game manager and so stops
 * later updates. Score, diamonds and path growth go out as events.
 */
#include "games/skyhop/skyhop_player_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "frame/event_center.h"
#include "frame/game_end_notice.h"
#include "frame/training_report.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_sound_manager.h"

namespace {

constexpr const char* kSkinKey = "Skyhop_Player";
// These strings are compared as spelled, so they have to match the tags of the scene objects.
constexpr const char* kPlatformTag = "PlatForm";
constexpr const char* kObstacleTag = "Obstaslc";
constexpr const char* kPickUpTag = "PickUp";

Skyhop_SoundManager* sounds() {
    return Skyhop_SoundManager::Instance().get();
}

// Looks at the single hit the ray returned: a collider with another tag counts as no hit, whatever
// lies behind it.
bool hitsTagged(const std::optional<engine::RaycastHit2D>& hit, const char* tag) {
    return hit && hit->collider && hit->collider->gameObject().compareTag(tag);
}

}  // namespace

void Skyhop_PlayerController::registerCalls(engine::CallTable& table) {
    table.routine("DealyShowGameOverPanel", &Skyhop_PlayerController::DealyShowGameOverPanel);
}

engine::GameObject* Skyhop_PlayerController::lastPlatform() const {
    return lastHitGo.get();
}

void Skyhop_PlayerController::awake() {
    spriteRenderer = getComponent<engine::SpriteRenderer>();
    // Without this child both ray tests answer false, so the first downward movement in a running
    // game counts as a fall.
    engine::GameObject* ray = gameObject().findChild("RayDown");
    rayDown = ray ? &ray->transform() : nullptr;
    my_Body = getComponent<engine::Rigidbody2D>();
}

void Skyhop_PlayerController::start() {
    engine::Engine& engine = engine::Engine::current();
    // Integer halving: on an odd width the middle pixel column belongs to the left half.
    mouseScreenWidth = static_cast<float>(engine.screenWidth() / 2);
    vars = Skyhop_ManagerVars::Instance().get();
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer) return;
    const Skyhop_ManagerVars* v = vars.get();
    const int index = engine.settings().getInt(kSkinKey, 0);
    // A stored index outside the list, such as 5 with four skins, keeps the sprite the renderer
    // came with.
    if (v && index >= 0 && static_cast<size_t>(index) < v->skinBGSpriteList.size())
        renderer->sprite = v->skinBGSpriteList[static_cast<size_t>(index)];
    renderer->setSortingLayerName("Player");
}

void Skyhop_PlayerController::update() {
    engine::Engine& engine = engine::Engine::current();
    Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get();
    if (!gm || !gm->IsGameStarted || gm->IsGameOver || gm->IsPause || engine.timeScale() == 0.f)
        return;

    const engine::Input& input = engine.input();
    if (input.pointerDown() && !isjump) {
        if (!isMove) {
            EventCenter::Broadcast(EventDefine::Show_Skyhop_PlayerMove);
            isMove = true;
        }
        EventCenter::Broadcast(EventDefine::Show_Skyhop_DecidePath);
        isjump = true;
        // At a width of 1080 the half is 540: a press at x 540 goes left, one at 541 right.
        isMoveLeft = input.pointerPosition().x <= mouseScreenWidth;
        Jump();
    }

    const engine::Rigidbody2D* body = my_Body.get();
    // The order of the tests matters: the ray also scores, and it is cast only while the player
    // sinks, so no platform counts on the way up.
    if (body && body->velocity().y < 0.f && !IsRayPlatform() && !gm->IsGameOver)
        die(*gm, Death::Falling);
    // IsGameOver is tested again before each further check so that one frame cannot report two
    // deaths.
    if (isjump && IsRayobstaslc() && !gm->IsGameOver) die(*gm, Death::Spikes);
    if (!camera_) camera_ = engine::Camera::main();
    const engine::Camera* camera = camera_.get();
    // With the camera at y 10, the player is lost once it is below y 4.
    if (camera && transform().position().y - camera->transform().position().y < kBelowView &&
        !gm->IsGameOver)
        die(*gm, Death::OutOfView);
}

void Skyhop_PlayerController::Jump() {
    if (Skyhop_SoundManager* s = sounds()) s->JumpPlay();
    engine::Tweens& tweens = engine::Engine::current().tweens();
    const engine::Vec3 target = isMoveLeft ? nextPlatfoemLeft : nextPlatfoemRight;
    transform().setLocalScale({isMoveLeft ? -1.f : 1.f, 1.f, 1.f});
    tweens.moveX(transform(), target.x, kHopSecondsX);
    // Both tweens start together and the upward one ends first; for a target at y 1 it rises to
    // 1.8, from where the player drops onto the platform.
    tweens.moveY(transform(), target.y + kHopHeight, kHopSecondsY);
}

bool Skyhop_PlayerController::IsRayPlatform() {
    const engine::Transform* origin = rayDown.get();
    if (!origin) return false;
    const auto hit = engine::Engine::current().physics().raycast(
        origin->position().xy(), {0.f, -1.f}, kRayDown, platformLayer);
    if (!hitsTagged(hit, kPlatformTag)) return false;
    engine::GameObject* found = &hit->collider->gameObject();
    // Compared with the last platform only: finding A, A and then B gives one point, at B, since A
    // had no predecessor.
    if (found == lastHitGo.get()) return true;
    if (lastHitGo.get()) EventCenter::Broadcast(EventDefine::Show_Skyhop_AddScore);
    lastHitGo = found;
    return true;
}

bool Skyhop_PlayerController::IsRayobstaslc() {
    const engine::Transform* origin = rayDown.get();
    if (!origin) return false;
    engine::PhysicsWorld& physics = engine::Engine::current().physics();
    const engine::Vec2 from = origin->position().xy();
    if (hitsTagged(physics.raycast(from, {-1.f, 0.f}, kRaySide, obstaslcLayer), kObstacleTag))
        return true;
    return hitsTagged(physics.raycast(from, {1.f, 0.f}, kRaySide, obstaslcLayer), kObstacleTag);
}

void Skyhop_PlayerController::onTriggerEnter(engine::Collider2D& other) {
    if (!other.gameObject().compareTag(kPlatformTag)) return;
    isjump = false;
    // Targets are measured from the platform, not from the player, so an off-centre landing does
    // not carry over into the next hop. With steps of 0.5 and 0.6, a platform at (1, 2) gives
    // (0.5, 2.6) and (1.5, 2.6).
    const engine::Vec3 p = other.gameObject().transform().position();
    const Skyhop_ManagerVars* v = vars.get();
    const float stepX = v ? v->nextXPos : 0.f;
    const float stepY = v ? v->nextYPos : 0.f;
    nextPlatfoemLeft = {p.x - stepX, p.y + stepY, 0.f};
    nextPlatfoemRight = {p.x + stepX, p.y + stepY, 0.f};
}

void Skyhop_PlayerController::onCollisionEnter(engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag(kPickUpTag)) return;
    EventCenter::Broadcast(EventDefine::Show_Skyhop_AddDiamond);
    // Switched off so that the same diamond is not counted again, and not destroyed, as diamonds
    // come from the object pool.
    collision.gameObject->setActive(false);
    if (Skyhop_SoundManager* s = sounds()) s->DiamondPlay();
}

engine::Routine Skyhop_PlayerController::DealyShowGameOverPanel() {
    co_await engine::waitSeconds(kReloadDelay);
    // The manager is looked up after the wait, as it may have gone in that second.
    if (Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get()) gm->DealyShowGameOverPanel();
}

void Skyhop_PlayerController::die(Skyhop_GameManager& gm, Death how) {
    if (Skyhop_SoundManager* s = sounds()) s->DealPlay();
    // From here on update returns early, so no second death follows during the wait for the
    // reload.
    gm.IsGameOver = true;
    TrainingReport::GameEnded(GameOutcome::Died);
    GameEndNotice::Show(false);
    startRoutine(DealyShowGameOverPanel());
    switch (how) {
        case Death::Falling:
            // Behind everything and through everything: the player drops out of the world.
            if (engine::SpriteRenderer* r = spriteRenderer.get())
                r->setSortingLayerName(engine::SortingLayers::name(0));
            if (auto* box = getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
            break;
        case Death::Spikes: {
            Skyhop_ObjectPool* pool = Skyhop_ObjectPool::Instance().get();
            if (engine::GameObject* effect = pool ? pool->GetDeathEffectPre() : nullptr) {
                // Placed before it wakes: a burst throws its particles from where it stands then.
                effect->transform().setPosition(transform().position());
                effect->setActive(true);
            }
            // Only the drawing stops; the object itself stays active.
            if (engine::SpriteRenderer* r = spriteRenderer.get()) r->setEnabled(false);
            break;
        }
        case Death::OutOfView:
            break;
    }
}
