#pragma once
// The harness of the training-run benchmarks: CPU time, the host's configuration call and a
// whole run from "Main" through the game and back, counted in CPU time and heap allocations.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace bench {

/// The frame length of a run: 60 fps.
inline constexpr double kStep = 1.0 / 60.0;

/// An engine for a benchmark: the built assets, seed 1 (the engine's and the shared random
/// source's), rendering off, every scene of the catalogue registered. `config` gives the rest.
std::unique_ptr<engine::Engine> makeBenchEngine(engine::EngineConfig config = {});

/// CPU time this process has used, in seconds.
double cpuSeconds();

/// The configuration JSON for a 110-second run of `sceneName`.
std::string trainingConfigJson(const char* sceneName);

/// What one training run took.
struct RunFigures {
    double cpuMs = 0;
    int frames = 0;
    uint64_t allocations = 0;
    int games = 0;
    int hops = -1;  // below 0 where the game has no hops
    bool ended = false;
};

/// "Main" up, the configuration for `sceneName` delivered, the registered bots playing (or
/// `source`, where given) until the run is over and "Main" is back (130 s at the most).
/// `eachFrame`, where given, sees the figures after every frame (to count games, say).
/// Leaves the input source unset.
RunFigures playTrainingRun(engine::Engine& e, const char* sceneName,
                           engine::InputSource* source = nullptr,
                           const std::function<void(RunFigures&)>& eachFrame = {});

/// Prints the best and the median by CPU time of `runs` (sorted here; the machine is shared).
void printRuns(const char* what, RunFigures* runs, int count, const char* goal);

/// What a stretch of steady play took: CPU time and heap allocations, and in how many frames.
struct SteadyFigures {
    int frames = 0;
    double cpuMs = 0;
    uint64_t allocations = 0;
    int framesWithAllocations = 0;
};

/// Steps `e` for `frames` frames of kStep, counting as it goes.
SteadyFigures measureSteadyPlay(engine::Engine& e, int frames);

/// Prints the allocations line of a steady stretch: per frame, in all, in how many frames (goal 0).
void printSteadyAllocations(const char* what, const SteadyFigures& f);

/// Steady play drawn: `e` draws into a 1280 x 720 buffer for `warmFrames` frames (every picture,
/// glyph and copy of the game made), then `frames` are counted as measureSteadyPlay does.
/// Rendering and the target are as before afterwards.
SteadyFigures measureDrawnSteadyPlay(engine::Engine& e, int warmFrames, int frames);

/// What the allocation counts take in: "operator new and malloc" or "operator new only".
const char* allocationsCounted();

/// Whether the command line asks for `part`: none named asks for all.
bool wantedPart(int argc, char** argv, const char* part);

}  // namespace bench
