#include "frame/bot/start_panel_watch.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace peepster {
namespace {

// A start press that did not take is repeated after this many frames.
constexpr uint64_t kRetryFrames = 30;
// Smallest on-screen size of a start button that a player would see, pixels.
constexpr float kVisible = 8.f;

}  // namespace

StartPanelWatch::Step StartPanelWatch::look(const engine::Engine& engine,
                                            const engine::RectTransform* button, double wait,
                                            engine::Vec2& at) {
    const engine::Rect r =
        button && button->gameObject().activeInHierarchy() ? button->screenRect() : engine::Rect{};
    if (r.w < kVisible || r.h < kVisible) {
        gone_ = true;
        return Step::Gone;
    }
    if (seenSince_ < 0.0 || !(r == rect_)) {
        // Appearing, or shrinking away: wait for it to stand.
        rect_ = r;
        seenSince_ = engine.time();
        return Step::Wait;
    }
    if (engine.time() - seenSince_ < wait) return Step::Wait;
    if (pressFrame_ != 0 && engine.frameCount() < pressFrame_ + kRetryFrames) return Step::Wait;
    at = r.center();
    pressFrame_ = engine.frameCount();
    ++presses_;
    return Step::Press;
}

}  // namespace peepster
