// The six level scripts, timed routines of the controller started by name from StartLevel.
// For now each one lets the player fly for a short while and then wins the level.

#include "games/helicopter/helicopter_h_game_controller.h"

namespace {
constexpr float kLevelSeconds = 20.f;
}  // namespace

engine::Routine Helicopter_HGameController::SetUpLevel_1() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}

engine::Routine Helicopter_HGameController::SetUpLevel_2() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}

engine::Routine Helicopter_HGameController::SetUpLevel_3() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}

engine::Routine Helicopter_HGameController::SetUpLevel_4() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}

engine::Routine Helicopter_HGameController::SetUpLevel_5() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}

engine::Routine Helicopter_HGameController::SetUpLevel_6() {
    co_await engine::waitSeconds(kLevelSeconds);
    Victory();
}
