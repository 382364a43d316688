// Frame cost of a synthetic flappy course: a dynamic bird flies right through six pipe pairs that
// are recycled ahead of it, with a scoring trigger in every gap. World units, y up, headless,
// rendering off, 1/60 s frames (physics every 0.02 s), seed 12345, 20,000 frames a round.
// Prints microseconds per frame, the score and heap allocations per frame.
#include <cstdio>

#include "engine/platform/log.h"
#include "support/synthetic_flappy.h"

int main() {
    engine::Log::setStderr(false);
    const bench::FlappyFigures f = bench::timeFlappyScene("flappy", bench::buildSyntheticFlappy);
    const bench::FlappyCounters& counters = bench::flappyCounters();
    bench::printFlappyTimes("flappy", f);
    std::printf("flappy: score %d, pipe hits %d, bird at x %.1f after %d frames\n", counters.score,
                counters.pipeHits, static_cast<double>(counters.cameraX - 1.5f),
                bench::flappyFramesRun(f));
    bench::printFlappyCosts("flappy", f);
    // Instructions are the steady figure on a shared machine; times vary with its load.
    std::printf(
        "flappy: goal < 4,600 instructions per frame (valgrind --tool=cachegrind "
        "--cache-sim=no, the frames above)\n");
    return 0;
}
