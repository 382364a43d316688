#pragma once
// The bird: flaps while the pointer is held, cycles its three-frame strip, and rests until the
// first tap brings it to life.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

/// Scene data of Bird_Bird: what a copy of it keeps (see engine::Component).
struct Bird_BirdData {
    /// Seconds collected toward the next animation frame.
    float timer = 0.f;
    /// Animation frames per second.
    int32_t frameNumber = 10;
    /// Animation frames shown so far.
    int32_t frameCount = 0;
    /// The bird's own body (taken on creation).
    engine::Ref<engine::Rigidbody2D> rb;
};

/// On the object tagged "Player", beside a Rigidbody2D, a collider, a SpriteRenderer whose
/// material shows one third of the bird's strip, and an AudioSource with the flap sound.
class Bird_Bird : public engine::ComponentWith<Bird_BirdData> {
public:
    /// Velocity of a flap: 3 units per second to the right and 3 upward.
    static constexpr float kFlapSpeed = 3.f;
    /// Width of one animation frame as a fraction of the strip.
    static constexpr float kFrameWidth = 0.333333f;

    Bird_Bird() = default;

    /// "getLife" is callable by name (the game manager sends it at the first tap).
    static void registerCalls(engine::CallTable& table);

    /// Makes the body dynamic (it falls and collides) and stops it.
    void getLife();

    /// Takes the body and gives it a mass of 1.
    void awake() override;
    /// While playing: steps the animation and flaps while the pointer is held.
    void update() override;

private:
    void animate(float dt);
    void flap();

    // Found on creation: this object's renderer (its material shows the strip) and flap sound.
    engine::Ref<engine::SpriteRenderer> renderer_;
    engine::Ref<engine::AudioSource> flapSound_;
};
