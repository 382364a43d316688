/*
 * Enabling starts a coroutine that waits out `seconds` across frames, then switches its own object
 * off.
 */
#include "games/rotorace/scene/rotorace_notice.h"

#include "engine/core/game_object.h"

namespace scenes {

void RotorAceNotice::onEnable() {
    startRoutine(hideLater());
}

engine::Routine RotorAceNotice::hideLater() {
    co_await engine::waitSeconds(seconds);
    gameObject().setActive(false);
}

}  // namespace scenes
