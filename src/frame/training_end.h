#pragma once
// What a game must do before a training run's end message goes out: the end of training
// interrupts the game in progress, and a game that keeps something of it (the helicopter game's
// coins) settles it here, while its scene is still loaded and before the host hears of the end.

#include "frame/callback.h"

/// Hooks run by VantaOrMove::MoveCommon before the end message is sent and "Main" is loaded.
/// Main thread only. A component that adds a hook removes it before it goes away.
class TrainingEnd {
public:
    TrainingEnd() = delete;

    /// Adds `hook` (the null callback is ignored; the same one added twice runs twice).
    static void Add(CallBack<> hook);
    /// Removes one registration equal to `hook` (same target and function), if any.
    static void Remove(CallBack<> hook);
    /// Runs every hook in the order they were added. A hook added or removed meanwhile counts
    /// from the next call.
    static void Run();

    /// Forgets every hook (module life, tests).
    static void Clear();
};
