#include "frame/bot/start_button_bot.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "frame/pano_main_base.h"

namespace peepster {

void StartButtonBot::feed(engine::Engine& engine, engine::Input& input) {
    auto* panel = engine.findObjectOfType<Pano_MainBase>();
    if (!panel) return;
    // A reload makes a new panel: press again.
    if (panel->gameObject().instanceId() != panelId_) {
        panelId_ = panel->gameObject().instanceId();
        since_ = engine.time();
        pressed_ = false;
        return;
    }
    if (pressed_ || engine.time() - since_ < kDelay) return;
    pressed_ = true;
    // Started by itself already (the panel shrinks away when it starts).
    if (panel->transform().localScale().x < 1.f) return;
    engine::Button* button = panel->btu_StartGame.get();
    auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    const engine::Vec2 at = rect->screenRect().center();
    // Queued together, the press and release still land in two frames: a one-frame tap.
    input.queuePointerDown(at);
    input.queuePointerUp(at);
}

}  // namespace peepster
