#pragma once
// The training run's clock: game time collected toward the next countdown tick, kept across
// every reload of the game scene. Whole seconds are counted in nanoseconds of frame time, so
// that sixty frames of 1/60 s make one second exactly (a float sum of them stays below 1.0),
// and what a frame brings beyond the second is carried to the next tick instead of dropped.

#include <cstdint>

namespace engine {
class Engine;
}

/// Process-wide, like the rest of the run state. Main thread only.
class TrainingClock {
public:
    TrainingClock() = delete;

    /// A new run starts: nothing is collected, and HUDs of the scene it replaces stop counting.
    static void Restart();
    /// The run the HUDs started from now on belong to (a HUD counts only while it is the current
    /// one: see TickDue).
    static uint64_t Run() { return run_; }

    /// Counts the frame `engine` is running (once a frame, whoever asks first) and says whether
    /// a countdown tick is due now: at most one tick a frame, the rest is carried. The time
    /// counted is the engine's clock since the last frame that counted, so a frame in which no
    /// HUD ran (a scene being replaced) is not lost. `run` is the Run() the caller started in;
    /// a caller of an older run counts nothing.
    static bool TickDue(const engine::Engine& engine, uint64_t run);

    /// Seconds collected toward the next tick (0 up to just under 1).
    static double Collected();

    /// Forgets everything (module life, tests).
    static void Reset();

private:
    static inline uint64_t run_ = 0;
};
