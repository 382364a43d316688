/*
 * Brings a boss in from beyond the right edge, starts its parent's animation once the approach is
 * over, and fires salvos of pooled rockets. start() derives the entry and stop lines from the
 * camera, and update() runs the base class's approach() until firstStage is cleared. ShootRocket
 * is a routine that reuses inactive rockets and calls CreateNewRocket when none is free.
 */
#include "games/rotorace/rotorace_normal_boss.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/loop_animation.h"
#include "engine/render/sprite_renderer.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"

namespace {

using Sounds = Helicopter_SoundManager;

}  // namespace

void Helicopter_NormalBoss::registerCalls(engine::CallTable& table) {
    table.routine("ShootRocket", &Helicopter_NormalBoss::ShootRocket);
}

void Helicopter_NormalBoss::awake() {
    Helicopter_Enemy::awake();
    anim = gameObject().getComponentInParent<engine::LoopAnimation>();
    spriteRender = getComponent<engine::SpriteRenderer>();
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) rocketsHolder = c->rocketsHolder;
}

void Helicopter_NormalBoss::start() {
    Helicopter_Enemy::start();
    rocketList.clear();
    SetStartPosAndEndPos();
}

void Helicopter_NormalBoss::SetStartPosAndEndPos() {
    const engine::Camera* camera = engine::Camera::main();
    const float left = camera ? camera->screenToWorldPoint({0.f, 0.f, 0.f}).x : 0.f;
    const float width = camera ? camera->viewWidth() : 0.f;
    const engine::SpriteRenderer* picture = spriteRender.get();
    const float h = 0.5f + (picture ? picture->bounds().w * 0.5f : 0.f);
    const float right = left + width;
    startPos = right + h;
    endPos = right - h;
    firstTargetPos = {endPos, transform().position().y, 0.f};
}

void Helicopter_NormalBoss::onEnable() {
    firstStage = true;
    firstTargetPos = {endPos, transform().position().y, 0.f};
    restoreHP();
}

void Helicopter_NormalBoss::update() {
    approach();
    if (firstStage || activeSecondStage) return;
    activeSecondStage = true;
    if (engine::LoopAnimation* a = anim.get()) a->Play();
}

void Helicopter_NormalBoss::onDisable() {
    engine::Transform& t = transform();
    t.setPosition({startPos, t.position().y, 0.f});
    // Cleared so that update() can start the animation again after the next approach.
    activeSecondStage = false;
}

void Helicopter_NormalBoss::FollowRightEdge(float dx) {
    Helicopter_Enemy::FollowRightEdge(dx);
    startPos += dx;
    endPos += dx;
}

engine::Routine Helicopter_NormalBoss::ShootRocket() {
    int rockets = 0;
    rocketList.adopt(rocketsHolder.get());
    for (;;) {
        // Looked up anew on each pass, since the controller may have gone or the game may have
        // ended during the wait.
        const Helicopter_HGameController* c = Helicopter_HGameController::Current();
        if (!c || c->GameOver) co_return;
        Sounds::play(&Sounds::enemyShootRocket);
        if (engine::GameObject* rocket = rocketList.firstFree()) {
            // Placed before it is activated, so that it does not appear where its last flight
            // ended.
            rocket->transform().setPosition(transform().position());
            rocket->setActive(true);
        } else {
            CreateNewRocket();
        }
        // With rocketLimit 3, rocketFireRate 0.1 and fireRate 1, rockets leave at 0, 0.1 and 0.2
        // s, and the next salvo begins 2.5 s after the third.
        if (++rockets < rocketLimit) {
            co_await engine::waitSeconds(rocketFireRate);
        } else {
            rockets = 0;
            co_await engine::waitSeconds(fireRate + kSalvoPause);
        }
    }
}

void Helicopter_NormalBoss::CreateNewRocket() {
    const engine::GameObject* rocketTemplate = this->rocketTemplate.get();
    if (!rocketTemplate) return;
    engine::Transform* holder = rocketsHolder.get();
    engine::GameObject* copy = engine::Engine::current().instantiate(
        *rocketTemplate, holder ? &holder->gameObject() : nullptr, transform().position(), {});
    rocketList.add(copy);
}
