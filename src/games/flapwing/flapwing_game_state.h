#pragma once
// The phases of one bird game.

#include <cstdint>

/// Where a bird game stands. The bird, the pipes and the triggers consult it.
enum class Bird_GameState : int32_t {
    /// Scene just created; nothing started.
    GAMESTATE_None = 0,
    /// The start routine has run; waiting for the first tap.
    GAMESTATE_MENU = 1,
    /// The bird flies and can die.
    GAMESTATE_PLAYING = 2,
    /// The bird hit a pipe; the restart is under way.
    GAMESTATE_END = 3,
};
