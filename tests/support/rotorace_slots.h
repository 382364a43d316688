#pragma once
// The helicopter game's scene singleton slots, emptied between cases (and benchmark runs) that
// make engine after engine.

#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "scene_slots.h"

namespace test_support {

/// Controller, UI and sound managers. The registered helicopter needs nothing: its handle reads
/// none once its engine is gone, and that is all its check asks.
inline void clearRotorAceSlots() {
    clearSceneSlots<Helicopter_HGameController, Helicopter_UIManager, Helicopter_SoundManager>();
}

}  // namespace test_support
