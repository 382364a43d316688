/*
 * Lets a placed platform stand for its time, then drops it and switches it off, which makes it
 * free for the pool again. Init has to run at each placement, since fall and hideBelowView leave
 * flags and body type changed. From then on update drives two independent endings: the countdown
 * runs out, or the platform ends up far enough below the camera.
 */
#include "games/skyhop/skyhop_platform_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/skyhop/skyhop_game_manager.h"

void Skyhop_PlatFormScript::registerCalls(engine::CallTable& table) {
    table.routine("DealyHide", &Skyhop_PlatFormScript::DealyHide);
}

void Skyhop_PlatFormScript::Init(std::shared_ptr<engine::Sprite> sprite, int ObstacleDir,
                                 float fallTime_) {
    startTime = true;
    fallTime = fallTime_;
    hidePendingBelowView_ = false;
    rigidbody2 = getComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* body = rigidbody2.get()) {
        body->setBodyType(engine::BodyType::Static);
        // A reused platform may still carry the speed of its last fall.
        body->setVelocity({0.f, 0.f});
    }
    for (const auto& r : spriteRenderers)
        if (engine::SpriteRenderer* renderer = r.get()) renderer->sprite = sprite;
    if (ObstacleDir == 0) {
        if (engine::Transform* obstacle = Obstacle.get()) {
            const engine::Vec3 p = obstacle->localPosition();
            obstacle->setLocalPosition({-p.x, p.y, 0.f});
        }
    }
}

engine::Routine Skyhop_PlatFormScript::DealyHide() {
    co_await engine::waitSeconds(kHideDelay);
    gameObject().setActive(false);
}

// Every platform runs this every frame, so the frame's usual path (counting down, still in
// view) stays free of calls; the rare turns are out of line.
void Skyhop_PlatFormScript::update() {
    // The countdown stands still until the first jump, so the opening platforms wait for the
    // player. IsGameOver is not tested: platforms go on falling after a death.
    const Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get();
    if (!gm || !gm->IsGameStarted || !gm->IsPlayMove || gm->IsPause) return;

    if (startTime) {
        fallTime -= engine::Engine::current().deltaTime();
        if (fallTime < 0.f) fall();
    }

    // Without this flag every frame of the hide delay would start another DealyHide.
    if (hidePendingBelowView_) return;
    const engine::Camera* camera = engine::Camera::main();
    if (camera && transform().position().y - camera->transform().position().y < kBelowView)
        hideBelowView();
}

void Skyhop_PlatFormScript::fall() {
    // Ends the countdown even for a platform without a body, which stays put until it is below the
    // view.
    startTime = false;
    engine::Rigidbody2D* body = rigidbody2.get();
    if (body && body->bodyType() != engine::BodyType::Dynamic) {
        body->setBodyType(engine::BodyType::Dynamic);
        startRoutine(DealyHide());
    }
}

void Skyhop_PlatFormScript::hideBelowView() {
    hidePendingBelowView_ = true;
    startRoutine(DealyHide());
}
