// Frame cost of the synthetic flappy course plus 200 trigger bullets: small boxes with a sprite,
// moved left by code at 4 units per second and wrapped ahead of the camera, on a layer that sees
// only the bird. World units, y up, headless, rendering off, 1/60 s frames (physics every
// 0.02 s), seed 12345, 20,000 frames a round. Prints microseconds per frame, the score, the hits
// and heap allocations per frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

constexpr int kFrames = 20000;
constexpr int kRounds = 5;
constexpr int kWarmUpFrames = 600;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kPairs = 6;
constexpr float kFirstPairX = 4.f, kPairSpacing = 3.f;
constexpr float kPipeWidth = 0.6f, kPipeHeight = 6.f, kGap = 1.8f, kGapRange = 1.2f;
constexpr int kBirdLayer = 3;
constexpr int kBulletLayer = 8;
constexpr int kBullets = 200;
constexpr float kBulletSize = 0.06f, kBulletSpeed = 4.f, kWrap = 7.f, kBulletRange = 2.5f;

struct Counters {
    int score = 0;
    int pipeHits = 0;
    int bulletHits = 0;
    float cameraX = 0.f;
};
Counters counters;

/// Every frame reads the pointer; every 8th frame flies on at 1.5 units/s and flaps (vy 2.8)
/// when below the next gap's centre by more than 0.1.
class Pilot : public Component {
public:
    std::vector<Ref<Transform>> pairs;
    void start() override { body_ = getComponent<Rigidbody2D>(); }
    void update() override {
        Engine& e = Engine::current();
        bool held = e.input().pointerHeld();
        if (e.frameCount() % 8 != 0) return;
        Vec3 p = transform().localPosition();
        float nextX = 1e30f, gapY = 0.f;
        for (const auto& pair : pairs) {
            Vec3 q = pair->localPosition();
            if (q.x + kPipeWidth * 0.5f > p.x && q.x < nextX) {
                nextX = q.x;
                gapY = q.y;
            }
        }
        Vec2 v = body_->velocity();
        if (held || p.y < gapY - 0.1f) v.y = 2.8f;
        body_->setVelocity({1.5f, v.y});
    }
    void onCollisionEnter(Collision2D&) override { ++counters.pipeHits; }

private:
    Ref<Rigidbody2D> body_;
};

/// The camera sits at (bird x + 1.5, 0).
class Follow : public Component {
public:
    Ref<Transform> bird;
    void update() override {
        counters.cameraX = bird->localPosition().x + 1.5f;
        transform().setLocalPosition({counters.cameraX, 0.f, -10.f});
    }
};

/// A pair more than 6 behind the camera moves 3 beyond the pair furthest ahead, at a new height.
class Course : public Component {
public:
    std::vector<Ref<Transform>> pairs;
    void update() override {
        float ahead = -1e30f;
        for (const auto& p : pairs) ahead = std::max(ahead, p->localPosition().x);
        for (const auto& p : pairs) {
            if (p->localPosition().x >= counters.cameraX - 6.f) continue;
            ahead += kPairSpacing;
            p->setLocalPosition({ahead, engine::random().range(-kGapRange, kGapRange), 0.f});
        }
    }
};

class GapScore : public Component {
public:
    void onTriggerEnter(Collider2D& other) override {
        if (other.gameObject().compareTag("Player")) ++counters.score;
    }
};

/// Flies left by code; past the camera's left edge it comes back at its right edge.
class Bullet : public Component {
public:
    void update() override {
        // Bullets are roots: the local position is the world position.
        Vec3 p = transform().localPosition();
        p.x -= kBulletSpeed * Engine::current().deltaTime();
        if (p.x < counters.cameraX - kWrap) {
            p.x = counters.cameraX + kWrap;
            p.y = engine::random().range(-kBulletRange, kBulletRange);
        }
        transform().setLocalPosition(p);
    }
    void onTriggerEnter(Collider2D&) override { ++counters.bulletHits; }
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
    s.engine().physics().setLayerCollisionMask(kBulletLayer, LayerMask::only(kBirdLayer));
}

void buildCourse(Scene& s) {
    GameObject& bird = s.createObject("Bird");
    bird.setTag("Player");
    bird.setLayer(kBirdLayer);
    bird.addComponent<Rigidbody2D>();
    bird.addComponent<BoxCollider2D>(Vec2{0.34f, 0.24f});
    auto& pilot = bird.addComponent<Pilot>();
    s.createObject("Camera").addComponent<Follow>().bird = &bird.transform();
    auto& course = s.createObject("Course").addComponent<Course>();
    for (int i = 0; i < kPairs; ++i) {
        GameObject& pair = s.createObject("Pipes");
        pair.transform().setLocalPosition({kFirstPairX + kPairSpacing * static_cast<float>(i),
                                           engine::random().range(-kGapRange, kGapRange), 0.f});
        pair.addComponent<BoxCollider2D>(Vec2{0.15f, kGap}, true);
        pair.addComponent<GapScore>();
        float offset = (kGap + kPipeHeight) * 0.5f;
        pair.createChild("pipe_up").transform().setLocalPosition({0.f, offset, 0.f});
        pair.child(0)->addComponent<BoxCollider2D>(Vec2{kPipeWidth, kPipeHeight});
        pair.createChild("pipe_down").transform().setLocalPosition({0.f, -offset, 0.f});
        pair.child(1)->addComponent<BoxCollider2D>(Vec2{kPipeWidth, kPipeHeight});
        pilot.pairs.emplace_back(&pair.transform());
        course.pairs.emplace_back(&pair.transform());
    }
    buildBullets(s);
}

double microsPerFrame(Engine& engine, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.step(kFrameTime);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

EngineConfig benchConfig() {
    EngineConfig config;
    config.assetRoot = PEEPSTER_BENCH_ASSET_DIR;
    config.seed = 12345;
    return config;
}

// The same frame loop with nothing loaded: what the engine itself costs per frame.
double emptyEngineFrame() {
    Engine engine(benchConfig());
    engine.setRenderingEnabled(false);
    microsPerFrame(engine, kWarmUpFrames);
    return microsPerFrame(engine, kFrames);
}

}  // namespace

int main() {
    Log::setStderr(false);
    double empty = emptyEngineFrame();

    Engine engine(benchConfig());
    engine.setRenderingEnabled(false);
    engine.sceneRegistry().add("bullets", buildCourse);
    engine.loadScene("bullets", false);
    uint64_t a0 = bench::allocationCount();
    microsPerFrame(engine, kWarmUpFrames);
    uint64_t warmUpAllocations = bench::allocationCount() - a0;

    std::vector<double> rounds;
    rounds.reserve(kRounds);
    uint64_t a1 = bench::allocationCount();
    for (int r = 0; r < kRounds; ++r) rounds.push_back(microsPerFrame(engine, kFrames));
    uint64_t allocations = bench::allocationCount() - a1;
    std::vector<double> sorted = rounds;
    std::sort(sorted.begin(), sorted.end());

    const int frames = kFrames * kRounds;
    PhysicsStats st = engine.physics().stats();
    std::printf("bullets: %.3f us/frame (best of %d rounds of %d frames; median %.3f; rounds",
                sorted.front(), kRounds, kFrames, sorted[kRounds / 2]);
    for (double r : rounds) std::printf(" %.3f", r);
    std::printf(")\n");
    std::printf("bullets: score %d, bullet hits %d, pipe hits %d, bird at x %.1f after %d frames\n",
                counters.score, counters.bulletHits, counters.pipeHits,
                static_cast<double>(counters.cameraX - 1.5f), frames + kWarmUpFrames);
    std::printf(
        "bullets: heap allocations %llu in %d frames (%.4f per frame); %llu during scene load and "
        "warm-up\n",
        static_cast<unsigned long long>(allocations), frames,
        static_cast<double>(allocations) / frames,
        static_cast<unsigned long long>(warmUpAllocations));
    std::printf("bullets: %d colliders, %d bodies, %d Box2D bodies, %d Box2D fixtures\n",
                st.colliders, st.bodies, st.box2dBodies, st.box2dFixtures);
    std::printf("bullets: empty engine frame (nothing loaded) %.3f us\n", empty);
    return 0;
}
