#pragma once
// The Flapwing wing's entry for the host's catalog: the scene "Flapwing", its builder and its bot.

#include "frame/game_entry.h"

namespace peepster {

extern const GameEntry kFlapwingGame;

}  // namespace peepster
