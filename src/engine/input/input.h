#pragma once
// The primary pointer (mouse button or first touch) and the digit keys of the main keyboard,
// sampled once per frame from queued events.

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Engine;
class Input;

/// Something that feeds input every frame: scripted input in tests, the bots.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called at the start of every frame's sampling; queue events on `input`.
    virtual void feed(Engine& engine, Input& input) = 0;
};

class Input {
public:
    /// The pointer went down in this frame.
    bool pointerDown() const { return down_; }
    /// The pointer is held in this frame (also true in the frame it went down).
    bool pointerHeld() const { return held_; }
    /// The pointer went up in this frame.
    bool pointerUp() const { return up_; }
    /// Pointer position in screen pixels, (0, 0) at the bottom-left pixel.
    Vec2 pointerPosition() const { return position_; }
    /// Digit key 0-9 went down in this frame.
    bool keyDown(int digit) const { return digit >= 0 && digit <= 9 && keys_[static_cast<size_t>(digit)]; }

    // Feeding (thread-safe; events apply at the next frame's sampling).
    void queuePointerDown(Vec2 screen);
    void queuePointerUp(Vec2 screen);
    void queuePointerMove(Vec2 screen);
    void queueKeyDown(int digit);
    /// The source consulted every frame (not owned; null for none).
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    /// Frame step 2. A press and a release queued for one frame are spread over two frames, so a
    /// quick tap is still held for one frame.
    void sample(Engine& engine);

private:
    enum class Kind { Down, Up, Move, Key };
    struct Event { Kind kind; Vec2 position; int digit; };
    void queue(Event e);

    std::mutex mutex_;
    std::vector<Event> queue_;
    // Set with the queue under the lock; lets a frame without events skip the lock.
    std::atomic<bool> queued_{false};
    std::vector<Event> taken_;
    InputSource* source_ = nullptr;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_;
    std::array<bool, 10> keys_{};
};

/// Input scripted by frame number, for tests: events given for frame N apply when frame N samples.
class ScriptedInput : public InputSource {
public:
    ScriptedInput& pressAt(uint64_t frame, Vec2 screen);
    ScriptedInput& releaseAt(uint64_t frame, Vec2 screen);
    /// Press at `frame`, release `holdFrames` later.
    ScriptedInput& tapAt(uint64_t frame, Vec2 screen, uint64_t holdFrames = 1);
    ScriptedInput& keyAt(uint64_t frame, int digit);
    void feed(Engine& engine, Input& input) override;

private:
    struct Step { uint64_t frame; int kind; Vec2 position; int digit; };
    std::vector<Step> steps_;
};

}  // namespace engine
