/*
 * Builds an endless flappy course from a fixed set of objects and times engine frames on it. Pilot
 * steers the bird through its rigid body, Follow publishes the camera's x in the shared counters,
 * and Course reads that x to move passed pairs ahead, so the scene runs on without creating
 * objects. GapScore and Pilot record triggers and collisions in the same counters.
 * timeFlappyScene() first times an empty engine, then warms up the loaded scene before its
 * measured rounds.
 */
#include "support/synthetic_flappy.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/random.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace bench {
namespace {

constexpr int kFrames = 20000;
constexpr int kRounds = 5;
constexpr int kWarmUpFrames = 600;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kPairs = 6;
// Six pairs spaced 3 apart start at x = 4, 7, 10, 13, 16 and 19.
constexpr float kFirstPairX = 4.f, kPairSpacing = 3.f;
constexpr float kPipeWidth = 0.6f, kPipeHeight = 6.f, kGap = 1.8f, kGapRange = 1.2f;

// Shared by the components below and handed out by reference, so the values carry over from one
// engine to the next unless a caller resets them.
FlappyCounters counters;

/// Every frame reads the pointer; every 8th frame flies on at 1.5 units/s and flaps (vy 2.8)
/// when below the next gap's centre by more than 0.1.
class Pilot : public Component {
public:
    std::vector<Ref<Transform>> pairs;
    // Looked up once and kept for update(), so the object must already have its Rigidbody2D when
    // start() runs.
    void start() override { body_ = getComponent<Rigidbody2D>(); }
    void update() override {
        Engine& e = Engine::current();
        bool held = e.input().pointerHeld();
        // A press only takes effect if it is still held on a frame divisible by 8.
        if (e.frameCount() % 8 != 0) return;
        Vec3 p = transform().localPosition();
        float nextX = 1e30f, gapY = 0.f;
        for (const auto& pair : pairs) {
            Vec3 q = pair->localPosition();
            // A pair stays the next one until its right edge is behind the bird's centre: a pair
            // at x = 4 counts until the bird reaches 4.3. Of those left, the nearest wins.
            if (q.x + kPipeWidth * 0.5f > p.x && q.x < nextX) {
                nextX = q.x;
                gapY = q.y;
            }
        }
        Vec2 v = body_->velocity();
        // Without a flap the current vertical speed is written back, so gravity keeps acting; the
        // forward speed is restored to 1.5 even if a collision has slowed the bird.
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
            // With the pairs at 4 to 19, the first one moves once the camera is past x = 10, and
            // lands at 22.
            if (p->localPosition().x >= counters.cameraX - 6.f) continue;
            // Raised for each moved pair, so that two pairs recycled in the same frame still end
            // up 3 apart instead of on top of each other.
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

double microsPerFrame(Engine& engine, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    // The clock is read only around the whole batch, so its own cost is spread over all frames;
    // frames must not be 0.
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
    // The result is dropped: these frames only let start-up costs pass before the timed ones.
    microsPerFrame(engine, kWarmUpFrames);
    return microsPerFrame(engine, kFrames);
}

}  // namespace

FlappyCounters& flappyCounters() { return counters; }

void buildSyntheticFlappy(Scene& s) {
    GameObject& bird = s.createObject("Bird");
    bird.setTag("Player");
    bird.setLayer(kFlappyBirdLayer);
    bird.addComponent<Rigidbody2D>();
    bird.addComponent<BoxCollider2D>(Vec2{0.34f, 0.24f});
    auto& pilot = bird.addComponent<Pilot>();
    s.createObject("Camera").addComponent<Follow>().bird = &bird.transform();
    auto& course = s.createObject("Course").addComponent<Course>();
    for (int i = 0; i < kPairs; ++i) {
        GameObject& pair = s.createObject("Pipes");
        pair.transform().setLocalPosition({kFirstPairX + kPairSpacing * static_cast<float>(i),
                                           engine::random().range(-kGapRange, kGapRange), 0.f});
        // The trigger is a thin column as tall as the gap. It sits on the pair object with
        // GapScore, while the pipes are children, so moving the pair's transform moves all three.
        pair.addComponent<BoxCollider2D>(Vec2{0.15f, kGap}, true);
        pair.addComponent<GapScore>();
        // Half the gap plus half a pipe: (1.8 + 6) / 2 = 3.9, so the upper pipe spans 0.9 to 6.9
        // above the pair's centre.
        float offset = (kGap + kPipeHeight) * 0.5f;
        pair.createChild("pipe_up").transform().setLocalPosition({0.f, offset, 0.f});
        // Index 0 is the pipe just created; creating another child before it would shift the
        // indices used here.
        pair.child(0)->addComponent<BoxCollider2D>(Vec2{kPipeWidth, kPipeHeight});
        pair.createChild("pipe_down").transform().setLocalPosition({0.f, -offset, 0.f});
        pair.child(1)->addComponent<BoxCollider2D>(Vec2{kPipeWidth, kPipeHeight});
        pilot.pairs.emplace_back(&pair.transform());
        course.pairs.emplace_back(&pair.transform());
    }
}

FlappyFigures timeFlappyScene(const char* name, void (*build)(Scene&)) {
    FlappyFigures f;
    f.emptyFrame = emptyEngineFrame();

    Engine engine(benchConfig());
    engine.setRenderingEnabled(false);
    engine.sceneRegistry().add(name, build);
    engine.loadScene(name, false);
    uint64_t a0 = allocationCount();
    microsPerFrame(engine, kWarmUpFrames);
    f.warmUpAllocations = allocationCount() - a0;

    // Reserved before the counter is read, so that growing this vector is not charged to the
    // scene.
    f.rounds.reserve(kRounds);
    uint64_t a1 = allocationCount();
    for (int r = 0; r < kRounds; ++r) f.rounds.push_back(microsPerFrame(engine, kFrames));
    f.allocations = allocationCount() - a1;
    f.frames = kFrames * kRounds;
    f.physics = engine.physics().stats();
    return f;
}

// 5 rounds of 20,000 frames and 600 of warm-up make 100,600.
int flappyFramesRun(const FlappyFigures& f) { return f.frames + kWarmUpFrames; }

void printFlappyTimes(const char* name, const FlappyFigures& f) {
    // Sorts a copy, because the rounds are printed below in the order they ran. With 5 rounds,
    // index 2 is the median.
    std::vector<double> sorted = f.rounds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s: %.3f us/frame (best of %d rounds of %d frames; median %.3f; rounds", name,
                sorted.front(), kRounds, kFrames, sorted[kRounds / 2]);
    for (double r : f.rounds) std::printf(" %.3f", r);
    std::printf(")\n");
}

void printFlappyCosts(const char* name, const FlappyFigures& f) {
    std::printf(
        "%s: heap allocations %llu in %d frames (%.4f per frame); %llu during scene load and "
        "warm-up\n",
        name, static_cast<unsigned long long>(f.allocations), f.frames,
        static_cast<double>(f.allocations) / f.frames,
        static_cast<unsigned long long>(f.warmUpAllocations));
    std::printf("%s: %d colliders, %d bodies, %d Box2D bodies, %d Box2D fixtures\n", name,
                f.physics.colliders, f.physics.bodies, f.physics.box2dBodies,
                f.physics.box2dFixtures);
    std::printf("%s: empty engine frame (nothing loaded) %.3f us\n", name, f.emptyFrame);
}

}  // namespace bench
