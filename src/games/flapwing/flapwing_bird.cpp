/*
 * Drives the bird's body and its strip animation from the game state. The body is found in awake
 * and set moving by getLife; from then on update acts only in GAMESTATE_PLAYING, where holding the
 * pointer renews the flap velocity every frame.
 */
#include "games/flapwing/flapwing_bird.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "games/flapwing/flapwing_game_manager.h"

void Bird_Bird::registerCalls(engine::CallTable& table) {
    table.method("getLife", &Bird_Bird::getLife);
}

void Bird_Bird::awake() {
    rb = getComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* body = rb.get()) body->setMass(1.f);
    renderer_ = getComponent<engine::SpriteRenderer>();
    flapSound_ = getComponent<engine::AudioSource>();
}

void Bird_Bird::getLife() {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setBodyType(engine::BodyType::Dynamic);
    body->setVelocity({0.f, 0.f});
}

void Bird_Bird::update() {
    Bird_GameManager* gm = Bird_GameManager::Instance().get();
    if (!gm || gm->GameState() != Bird_GameState::GAMESTATE_PLAYING) return;
    engine::Engine& engine = engine::Engine::current();
    animate(engine.deltaTime());
    if (engine.input().pointerHeld()) flap();
}

void Bird_Bird::animate(float dt) {
    // Guards the division below; zero or less stops the animation.
    if (frameNumber <= 0) return;
    const float frameSeconds = 1.f / static_cast<float>(frameNumber);
    timer += dt;
    // One frame step at most per rendered frame: a long frame carries its backlog.
    if (timer < frameSeconds) return;
    frameCount += 1;
    // Subtracting keeps the remainder: at 10 frames per second, a 0.25 s frame takes one step and
    // leaves 0.15 s, enough for another step next frame.
    timer -= frameSeconds;
    engine::SpriteRenderer* renderer = renderer_.get();
    if (renderer && renderer->material)
        renderer->material->mainTextureOffset = {static_cast<float>(frameCount % 3) * kFrameWidth,
                                                 0.f};
}

void Bird_Bird::flap() {
    if (engine::AudioSource* sound = flapSound_.get()) sound->play();
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setVelocity({0.f, 0.f});
    // Replaces the velocity instead of adding to it, so a long hold climbs at a steady 3 units per
    // second.
    body->setVelocity({kFlapSpeed, kFlapSpeed});
}
