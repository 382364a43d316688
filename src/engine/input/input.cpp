/*
 * Collects events from any thread into a locked queue and turns them into per-frame pointer and
 * key state. Sampling lets the source feed first, swaps the queue out under the lock, then applies
 * events in order until a second press or release would land in the same frame. Scripted input
 * replays its steps through the same queue.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

void Input::queue(Event e) {
    std::lock_guard l(mutex_);
    queue_.push_back(e);
    queued_.store(true, std::memory_order_release);
}

void Input::queuePointerDown(Vec2 s) { queue({Kind::Down, s, 0}); }
void Input::queuePointerUp(Vec2 s) { queue({Kind::Up, s, 0}); }
void Input::queuePointerMove(Vec2 s) { queue({Kind::Move, s, 0}); }
void Input::queueKeyDown(int digit) { queue({Kind::Key, {}, digit}); }

void Input::sample(Engine& engine) {
    // Runs before the queue is taken, so its events count for this frame, and outside the lock,
    // which queueing takes itself.
    if (source_) source_->feed(engine, *this);
    down_ = false;
    up_ = false;
    keys_.fill(false);
    // An event queued while this looks is taken next frame.
    if (queued_.load(std::memory_order_acquire)) {
        std::lock_guard l(mutex_);
        taken_.swap(queue_);
        // Cleared under the same lock as the swap, so an event queued afterwards raises the flag
        // again.
        queued_.store(false, std::memory_order_relaxed);
    }
    size_t i = 0;
    bool changed = false;
    for (; i < taken_.size(); ++i) {
        const Event& e = taken_[i];
        if (e.kind == Kind::Key) {
            if (e.digit >= 0 && e.digit <= 9) keys_[static_cast<size_t>(e.digit)] = true;
            continue;
        }
        // For a queued press and release, the release stops the loop here with its position
        // unread, and the next frame takes it.
        if ((e.kind == Kind::Down || e.kind == Kind::Up) && changed) break;  // one change a frame
        position_ = e.position;
        if (e.kind == Kind::Down && !held_) { down_ = true; held_ = true; changed = true; }
        else if (e.kind == Kind::Up && held_) { up_ = true; held_ = false; changed = true; }
    }
    // Whatever did not fit in this frame goes first next frame.
    if (i < taken_.size()) {
        std::lock_guard l(mutex_);
        // Inserted at the front because newer events may have been queued meanwhile, and order
        // must hold.
        queue_.insert(queue_.begin(), taken_.begin() + static_cast<std::ptrdiff_t>(i),
                      taken_.end());
        queued_.store(true, std::memory_order_relaxed);
    }
    taken_.clear();
}

ScriptedInput& ScriptedInput::pressAt(uint64_t f, Vec2 s) { steps_.push_back({f, 0, s, 0}); return *this; }
ScriptedInput& ScriptedInput::releaseAt(uint64_t f, Vec2 s) { steps_.push_back({f, 1, s, 0}); return *this; }
ScriptedInput& ScriptedInput::tapAt(uint64_t f, Vec2 s, uint64_t hold) {
    pressAt(f, s);
    // A hold of 0 counts as 1: a tap at frame 10 releases at 11, with a hold of 3 at 13.
    return releaseAt(f + (hold == 0 ? 1 : hold), s);
}
ScriptedInput& ScriptedInput::keyAt(uint64_t f, int digit) { steps_.push_back({f, 2, {}, digit}); return *this; }

void ScriptedInput::feed(Engine& engine, Input& input) {
    uint64_t frame = engine.frameCount();
    for (const Step& s : steps_) {
        if (s.frame != frame) continue;
        if (s.kind == 0) input.queuePointerDown(s.position);
        else if (s.kind == 1) input.queuePointerUp(s.position);
        else input.queueKeyDown(s.digit);
    }
}

}  // namespace engine
