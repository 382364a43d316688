#pragma once
// The synthetic flappy course the frame-cost benchmarks share: a dynamic bird flies right through
// six pipe pairs that are recycled ahead of it, with a scoring trigger in every gap (world units,
// y up), and the loop that times its frames.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace bench {

/// The bird's physics layer.
inline constexpr int kFlappyBirdLayer = 3;

/// What the course counts while it runs.
struct FlappyCounters {
    int score = 0;
    int pipeHits = 0;
    float cameraX = 0.f;
};

/// The counters of the course in this process.
FlappyCounters& flappyCounters();

/// Builds the bird (tag "Player"), the camera that follows it and the six pairs into `s`.
void buildSyntheticFlappy(engine::Scene& s);

/// The figures of a timed run of a loaded scene.
struct FlappyFigures {
    std::vector<double> rounds;  // microseconds per frame, in the order run
    uint64_t allocations = 0;    // during the rounds
    uint64_t warmUpAllocations = 0;
    int frames = 0;  // counted frames, warm-up not included
    engine::PhysicsStats physics;
    double emptyFrame = 0;  // microseconds per frame of an engine with nothing loaded
};

/// Times the scene `build` (registered as `name`) headless, rendering off, at 1/60 s frames and
/// seed 12345: a warm-up, then 5 rounds of 20,000 frames.
FlappyFigures timeFlappyScene(const char* name, void (*build)(engine::Scene&));

/// Prints the time per frame of `f`, each line starting with `name`.
void printFlappyTimes(const char* name, const FlappyFigures& f);
/// Prints the heap allocations and the physics figures of `f` and the empty engine's frame.
void printFlappyCosts(const char* name, const FlappyFigures& f);

/// The frames a run counts, warm-up included.
int flappyFramesRun(const FlappyFigures& f);

}  // namespace bench
