#pragma once
// Engine-internal: row-parallel drawing. A large blit's rows are cut into bands that the
// drawing threads and the calling thread draw at once; each pixel is worked out as it would be
// on one thread, so the frame is the same whatever the number of threads.

#include <utility>

namespace engine::detail {

/// Lets up to `n` threads draw (the caller counts as one; 1, the default, draws on the caller
/// alone). Values below 1 become 1, above 64 become 64. Call it between frames.
void setDrawThreads(int n);
/// The number set by setDrawThreads.
int drawThreads();

/// Runs `body(y0, y1)` over the rows [first, last) cut into bands, on the drawing threads;
/// returns when every band is done. Work of fewer than about 64K pixels (`pixels`) stays on
/// the caller unless the threads are awake from a job just before (then from about 8K):
/// waking them would cost more than it saves.
void runRowBands(int first, int last, long pixels, void (*body)(void* context, int y0, int y1),
                 void* context);

template <class F>
void forRowBands(int first, int last, long pixels, F&& body) {
    runRowBands(
        first, last, pixels,
        [](void* context, int y0, int y1) { (*static_cast<F*>(context))(y0, y1); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace engine::detail
