#pragma once
// The Skyhop wing's entry for the host's catalog: the scene "Skyhop", its builder and its bot.

#include "frame/game_entry.h"

namespace peepster {

extern const GameEntry kSkyhopGame;

}  // namespace peepster
