#pragma once
// The autopilot of the bird game: plays "Flapwing" through the input layer, as a player would.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "frame/bot/bot_skill.h"

class Bird_GameManager;
class Bird_Pipe;

namespace peepster {

/// Presses the start button when the start panel waits, taps to begin, then holds while the bird
/// is below the next gap's centre (less a margin for the climb it keeps after letting go).
/// Logs a line when it presses the start button ("flapwing bot: pressing start"), when it starts
/// a game ("flapwing bot: game N started") and when the game ends ("flapwing bot: game N over,
/// score S"), so that a run can be followed from its log.
/// Played as a player of a given skill, it turns to a new gap only its reaction time after the
/// gap became the next one, aims at each gap off by a spread of its own, and now and then
/// overlooks a gap altogether (it keeps flying for the one before); it then plays every game as
/// long as it can.
class FlapwingBot : public engine::InputSource {
public:
    /// Below the gap centre by this much the bot holds (a release at 3 units/s climbs ~0.46 more).
    static constexpr float kHoldMargin = 0.3f;

    /// A bot that plays every game as long as it can.
    FlapwingBot() = default;
    /// A bot that lets its bird fall once it has scored the next entry of `quotas` (cycled), so
    /// that a run also shows deaths and restarts. An empty list never gives up.
    explicit FlapwingBot(std::vector<int> quotas) : quotas_(std::move(quotas)) {}
    /// A player of `skill`.
    explicit FlapwingBot(const BotSkill& skill) : skill_(skill), dice_(skill.seed) {}

    void feed(engine::Engine& engine, engine::Input& input) override;

    /// Start-button presses made so far.
    int startPresses() const { return startPresses_; }
    /// Taps that began a game so far.
    int games() const { return games_; }

private:
    void press(engine::Input& input, engine::Vec2 at);
    void release(engine::Input& input);
    /// Where the bot taps to play: clear of every button, and of the start panel's centre, into
    /// which the shrunken panel collapses.
    static engine::Vec2 playPoint(const engine::Engine& engine);

    void noteEnd(int score);

    /// The score at which the current game is given up (none: never).
    bool givesUp(int score) const;
    /// Height of the centre of the next gap ahead of `x`; false if there is none. `pair` is the
    /// index of its pair among the scene's.
    bool nextGapCentre(const engine::Engine& engine, float x, float& centre, size_t& pair);
    /// The height the modelled player steers for, given the next gap (`found` false: none).
    float playerTarget(double now, bool found, float centre, size_t pair, float birdY);

    // The pipe pairs of the scene whose manager is `scene_` (a scene keeps its pairs for life).
    engine::Ref<Bird_GameManager> scene_;
    std::vector<engine::Ref<Bird_Pipe>> pipes_;

    std::vector<int> quotas_;
    bool holding_ = false;
    bool overNoted_ = false;
    engine::Vec2 heldAt_;
    bool pressingStart_ = false;
    uint64_t lastFrame_ = 0;
    uint64_t startPressFrame_ = 0;
    int startPresses_ = 0;
    int games_ = 0;

    // The player model: its skill and dice, the gap it steers for and since when.
    BotSkill skill_;
    BotDice dice_;
    size_t pair_ = SIZE_MAX;
    double pairSince_ = 0.0;
    float pairOffset_ = 0.f;
    bool pairOverlooked_ = false;
    float target_ = 0.f;      // what it steers for now
    float lastTarget_ = 0.f;  // what it steered for at the gap before
};


}  // namespace peepster
