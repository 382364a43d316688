#pragma once
// The RotorAce wing's entry for the host's catalog: the scene "RotorAce", its builder and its bot.

#include "frame/game_entry.h"

namespace peepster {

extern const GameEntry kRotorAceGame;

}  // namespace peepster
