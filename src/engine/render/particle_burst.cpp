/*
 * Moves a burst's particles on the CPU and draws them as sprites that share one colour and size.
 * play() fills the particle list, update() moves it and ends the burst once age_ reaches duration,
 * and draw() works out colour and size from that same age_. Enabling registers the burst with the
 * render system, which draws it while it plays; disabling takes it out again.
 */
#include "engine/render/particle_burst.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/render/draw.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"

namespace engine {

void ParticleBurst::setSortingLayerName(std::string name) {
    layerName_ = std::move(name);
    layerVersion_ = 0;
}

int ParticleBurst::sortingLayerID() const {
    // The name is looked up again only when the layers' version differs from the cached one, as
    // the renderer asks for the id every frame of a playing burst.
    if (layerVersion_ != SortingLayers::version()) {
        layerId_ = SortingLayers::id(layerName_);
        layerVersion_ = SortingLayers::version();
    }
    return layerId_;
}

void ParticleBurst::play() {
    Vec3 at = transform().position();
    // A negative count gives no particles, yet such a burst still runs for its duration and
    // reports its end.
    particles_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Random& rng = random();
    for (Particle& p : particles_) {
        float angle = rng.range(0.f, 6.2831853f);
        float v = speed * rng.range(0.5f, 1.f);
        p.position = at.xy();
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    }
    age_ = 0.f;
    playing_ = true;
}

void ParticleBurst::stop() {
    playing_ = false;
}

void ParticleBurst::onEnable() {
    // The component has a single render slot: a second registration would overwrite it and leave
    // the first entry impossible to remove.
    if (!registered_) {
        Engine::current().render().addParticleBurst(*this);
        registered_ = true;
    }
    if (playOnEnable) play();
}

void ParticleBurst::onDisable() {
    playing_ = false;
    if (!registered_) return;
    Engine::current().render().removeParticleBurst(*this);
    registered_ = false;
}

void ParticleBurst::update() {
    if (!playing_) return;
    float dt = Engine::current().deltaTime();
    age_ += dt;
    for (Particle& p : particles_) {
        // Velocity changes before position, so each step already moves with the new speed.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (age_ >= duration) {
        // Cleared before the callback, so that onStopped sees a stopped burst and may call play()
        // again.
        playing_ = false;
        if (onStopped) {
            // A copy: the callback may replace itself.
            auto callback = onStopped;
            Engine::current().safeCall(this, "onStopped", callback);
        }
    }
}

int ParticleBurst::draw(detail::DrawContext& ctx, const detail::Affine2& view) const {
    if (!playing_ || particles_.empty()) return 0;
    const Sprite* s =
        sprite ? sprite.get() : Engine::current().render().defaultParticleSprite().get();
    if (!s || !s->texture) return 0;
    // A duration of zero or less counts as finished, which makes the size zero and draws nothing.
    float t = duration > 0.f ? clampf(age_ / duration, 0.f, 1.f) : 1.f;
    Color c{startColor.r + (endColor.r - startColor.r) * t,
            startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t,
            startColor.a + (endColor.a - startColor.a) * t};
    // At age 0.2 of 0.8 seconds t is 0.25, so particles have three quarters of their full size.
    Vec2 size = s->worldSize() * (1.f - t);
    if (size.x <= 0.f || size.y <= 0.f) return 0;
    Rect quad{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Particles shrink every frame: a resized copy of the picture for each size would be made
    // (the picture rasterised again) and dropped frame after frame, so they are blitted scaled.
    const long budget = ctx.resizeBudget;
    ctx.resizeBudget = 0;
    int drawn = 0;
    for (const Particle& p : particles_) {
        detail::Affine2 at{1.f, 0.f, 0.f, 1.f, p.position.x, p.position.y};
        if (detail::drawPiece(ctx, *s->texture, s->rect, quad, view * at, c)) ++drawn;
    }
    // The context is shared with whatever is drawn next, which still needs its resize budget.
    ctx.resizeBudget = budget;
    return drawn;
}

}  // namespace engine
