// Frame cost of the synthetic flappy course plus 200 trigger bullets: small boxes with a sprite,
// moved left by code at 4 units per second and wrapped ahead of the camera, on a layer that sees
// only the bird. World units, y up, headless, rendering off, 1/60 s frames (physics every
// 0.02 s), seed 12345, 20,000 frames a round. Prints microseconds per frame, the score, the hits
// and heap allocations per frame.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "support/synthetic_flappy.h"

using namespace engine;

namespace {

constexpr int kBulletLayer = 8;
constexpr int kBullets = 200;
constexpr float kBulletSize = 0.06f, kBulletSpeed = 4.f, kWrap = 7.f, kBulletRange = 2.5f;

int bulletHits = 0;

/// Flies left by code; past the camera's left edge it comes back at its right edge.
class Bullet : public Component {
public:
    void update() override {
        // Bullets are roots: the local position is the world position.
        Vec3 p = transform().localPosition();
        p.x -= kBulletSpeed * Engine::current().deltaTime();
        if (p.x < bench::flappyCounters().cameraX - kWrap) {
            p.x = bench::flappyCounters().cameraX + kWrap;
            p.y = engine::random().range(-kBulletRange, kBulletRange);
        }
        transform().setLocalPosition(p);
    }
    void onTriggerEnter(Collider2D&) override { ++bulletHits; }
};

void buildBullets(Scene& s) {
    // One shared 6 x 6 pixel picture: 0.06 units at 100 pixels per unit.
    std::vector<uint8_t> pixels(6 * 6 * 4, 255);
    SpritePtr sprite = makeSprite(Texture::fromPixels(6, 6, pixels.data()));
    for (int i = 0; i < kBullets; ++i) {
        GameObject& b = s.createObject("Bullet");
        b.setLayer(kBulletLayer);
        b.transform().setLocalPosition({engine::random().range(-2.f, 9.f),
                                        engine::random().range(-kBulletRange, kBulletRange), 0.f});
        b.addComponent<BoxCollider2D>(Vec2{kBulletSize, kBulletSize}, true);
        b.addComponent<SpriteRenderer>().sprite = sprite;
        b.addComponent<Bullet>();
    }
    s.engine().physics().setLayerCollisionMask(kBulletLayer,
                                               LayerMask::only(bench::kFlappyBirdLayer));
}

void buildCourse(Scene& s) {
    bench::buildSyntheticFlappy(s);
    buildBullets(s);
}

}  // namespace

int main() {
    Log::setStderr(false);
    const bench::FlappyFigures f = bench::timeFlappyScene("bullets", buildCourse);
    const bench::FlappyCounters& counters = bench::flappyCounters();
    bench::printFlappyTimes("bullets", f);
    std::printf("bullets: score %d, bullet hits %d, pipe hits %d, bird at x %.1f after %d frames\n",
                counters.score, bulletHits, counters.pipeHits,
                static_cast<double>(counters.cameraX - 1.5f), bench::flappyFramesRun(f));
    bench::printFlappyCosts("bullets", f);
    // Instructions are the steady figure on a shared machine; times vary with its load.
    std::printf(
        "bullets: goal < 50,000 instructions per frame (valgrind --tool=cachegrind "
        "--cache-sim=no, the frames above)\n");
    return 0;
}
