#pragma once
// The player model the game bots play by: how quickly a player reacts to what comes into view,
// how coarsely they aim or time a touch, and how often they miss a hazard altogether. A bot
// without a skill plays as well as it can (its own play, exactly as before the model existed);
// with one, it plays through the same input layer, only later, coarser and now and then blind.

#include <cstdint>
#include <optional>
#include <string_view>

namespace peepster {

/// One player's skill. All values 0 (and no name) is the bot's own play.
struct BotSkill {
    /// "child", "adult", "expert"; empty for the bot's own play.
    std::string_view name;
    /// Seconds from a thing coming into view to the player acting on it.
    float reactionSeconds = 0.f;
    /// Spread (one standard deviation) of where the player aims, world units.
    float aimError = 0.f;
    /// Spread of when the player touches, seconds.
    float timingError = 0.f;
    /// Chance that a hazard goes unnoticed for its whole way.
    float missChance = 0.f;
    /// Seed of the player's own dice (the run's seed, so that a run is repeatable).
    uint64_t seed = 1;

    /// True for a modelled player (a skill was asked for).
    bool modelled() const { return !name.empty(); }

    /// The skill of that name ("child": about 0.35 s reaction, coarse aim, a missed hazard now
    /// and then; "adult"; "expert": quick and fine, rarely blind), or none for another name.
    static std::optional<BotSkill> byName(std::string_view name, uint64_t seed = 1);
};

/// The player's dice: a small generator of its own (splitmix64), so that the model's draws never
/// move the game's random sequence and the same seed plays the same way.
class BotDice {
public:
    explicit BotDice(uint64_t seed = 1) : state_(seed) {}
    /// A uniform draw from [0, 1).
    float uniform();
    /// A normal draw with mean 0 and standard deviation `spread` (0 gives 0 without a draw).
    float normal(float spread);
    /// True with chance `p` (p <= 0 is false without a draw).
    bool chance(float p);

private:
    uint64_t next();
    uint64_t state_;
};

}  // namespace peepster
