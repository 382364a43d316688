#pragma once
// What the game bots do with a start panel: wait until its button has stood still on screen for
// a moment (it grows in, and shrinks away once started), then press it, and press again now and
// then while it stays.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Engine;
class RectTransform;
}  // namespace engine

namespace peepster {

class StartPanelWatch {
public:
    /// What the bot should do with the panel this frame.
    enum class Step {
        Gone,   ///< no button a player would see: the panel is over
        Wait,   ///< the panel is up but not ready for a press
        Press,  ///< press the button now
    };

    /// A new scene: the panel is looked for afresh (the count of presses stays).
    void reset() {
        gone_ = false;
        seenSince_ = -1.0;
    }

    /// Whether the panel was seen gone since the last reset.
    bool gone() const { return gone_; }

    /// Looks at `button` (may be null); on Press, `at` is the screen point to press and the press
    /// is counted. After `wait` seconds of standing still, and after each press that did not take.
    Step look(const engine::Engine& engine, const engine::RectTransform* button, double wait,
              engine::Vec2& at);

    /// Presses made so far.
    int presses() const { return presses_; }

private:
    bool gone_ = false;
    engine::Rect rect_;
    double seenSince_ = -1.0;
    uint64_t pressFrame_ = 0;
    int presses_ = 0;
};

}  // namespace peepster
