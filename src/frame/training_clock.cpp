#include "frame/training_clock.h"

#include <cmath>

#include "engine/core/engine.h"

namespace {

constexpr int64_t kSecond = 1'000'000'000;
// Frame times are floats: 1/60 s is 16666667.5 ns and rounds up, but a frame written as 0.01 s
// is 9999999.78 ns. A tick comes when the second is full to within this much.
constexpr int64_t kTolerance = 1'000;

struct State {
    int64_t collected = 0;        // ns toward the next tick (may dip a little below 0)
    const engine::Engine* engine = nullptr;
    uint64_t frame = 0;           // the last frame counted
    double time = 0.0;            // the engine's clock at that frame
};

State state;

int64_t nanoseconds(double seconds) {
    return seconds > 0.0 ? std::llround(seconds * 1e9) : 0;
}

}  // namespace

void TrainingClock::Restart() {
    state = State{};
    ++run_;
}

bool TrainingClock::TickDue(const engine::Engine& e, uint64_t run) {
    if (run != run_) return false;
    if (state.engine == &e && state.frame == e.frameCount()) {
        // Another HUD asked in this frame: the frame is counted, and ticked, once.
        return false;
    }
    // The first frame of a run counts its own time (the scene started with it); later ones all
    // the time since the last that counted, frames without a HUD included.
    const bool continues = state.engine == &e && e.time() >= state.time;
    state.collected += continues ? nanoseconds(e.time() - state.time)
                                 : nanoseconds(static_cast<double>(e.deltaTime()));
    state.engine = &e;
    state.frame = e.frameCount();
    state.time = e.time();
    if (state.collected < kSecond - kTolerance) return false;
    state.collected -= kSecond;
    return true;
}

double TrainingClock::Collected() {
    return static_cast<double>(state.collected < 0 ? 0 : state.collected) / 1e9;
}

void TrainingClock::Reset() {
    state = State{};
    run_ = 0;
}
