#pragma once
// Two process-wide flags of the platform game, kept for hosts that may read them. The game itself
// neither reads nor changes them.

/// Static flags only; never instantiated.
class Skyhop_GameDate {
public:
    Skyhop_GameDate() = delete;

    /// A game has been played again in this process (false at start).
    static inline bool IsAgainGame = false;
    /// No game has been played yet in this process (true at start).
    static inline bool Isfirst = true;
};
