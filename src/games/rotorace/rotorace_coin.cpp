/*
 * Throws a coin at random on each activation, then leaves its flight to the physics body and only
 * watches its height. awake() must find the body before onEnable() runs, or the coin gets no
 * throw.
 */
#include "games/rotorace/rotorace_coin.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

void Helicopter_Coin::awake() {
    rigid2D = getComponent<engine::Rigidbody2D>();
    spriteRender = getComponent<engine::SpriteRenderer>();
}

void Helicopter_Coin::start() {
    const engine::Camera* camera = engine::Camera::main();
    const float bottom = camera ? camera->screenToWorldPoint({0.f, 0.f, 0.f}).y : 0.f;
    const engine::SpriteRenderer* picture = spriteRender.get();
    endPos = bottom - (picture ? picture->bounds().h * 0.5f : 0.f);
}

void Helicopter_Coin::onEnable() {
    engine::Random& rng = engine::random();
    const float up = rng.range(kMinUp, kMaxUp);
    const float left = rng.range(kMinLeft, kMaxLeft);
    // The leftward speed is drawn as a positive number and negated here: draws of 8 and 6 give a
    // velocity of (-8, 6).
    if (engine::Rigidbody2D* body = rigid2D.get()) body->setVelocity({-left, up});
}

void Helicopter_Coin::update() {
    if (transform().position().y <= endPos) gameObject().setActive(false);
}

void Helicopter_Coin::onDisable() {
    transform().setPosition({0.f, 0.f, 0.f});
}
