#pragma once
// A one-shot burst of sprite particles (hits, pickups, explosions).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

namespace detail {
struct DrawContext;
struct Affine2;
}  // namespace detail

/// Scene data of ParticleBurst: what a copy of it keeps (see engine::Component).
struct ParticleBurstData {
    /// The particle picture; null draws a small white disc.
    SpritePtr sprite;
    int count = 24;
    /// Seconds from play to stop.
    float duration = 0.8f;
    /// Largest start speed, world units per second (each particle gets 50-100 % of it).
    float speed = 2.5f;
    /// Vertical acceleration, world units per second squared.
    float gravity = -4.f;
    Color startColor;
    Color endColor{1.f, 1.f, 1.f, 0.f};
    /// Plays each time the component is enabled.
    bool playOnEnable = true;
    /// Called once each time a burst ends by itself. Copies of the component get the same
    /// function (whatever it captures is not pointed at the copy).
    std::function<void()> onStopped;
    /// Order within the sorting layer (lower first).
    int sortingOrder = 0;
    // Written through the component's setters (the fields ending in _).
    std::string layerName_ = "Default";
};

/// Throws `count` particles out of its object's position in random directions; they fall with
/// `gravity`, change colour from startColor to endColor and shrink away over `duration` seconds
/// (scaled time). Then the burst stops by itself and reports it (isStopped() and onStopped).
/// Particles live in world space and are drawn as sprites on the burst's sorting layer, like a
/// SpriteRenderer. No allocation per frame after the first play.
class ParticleBurst : public ComponentWith<ParticleBurstData> {
public:
    ParticleBurst() = default;

    const std::string& sortingLayerName() const { return layerName_; }
    void setSortingLayerName(std::string name);
    int sortingLayerID() const;

    /// Starts a new burst (a running one starts over).
    void play();
    /// Ends the burst at once, without reporting.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    /// Particles in flight.
    int particleCount() const { return playing_ ? static_cast<int>(particles_.size()) : 0; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Engine internals: draws the particles; returns how many were drawn.
    int draw(detail::DrawContext& ctx, const detail::Affine2& view) const;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
    };
    std::vector<Particle> particles_;
    float age_ = 0.f;
    bool playing_ = false;
    bool registered_ = false;
    mutable int layerId_ = 0;
    mutable uint32_t layerVersion_ = 0;
};

}  // namespace engine
