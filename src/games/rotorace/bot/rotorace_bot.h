#pragma once
// The autopilot of the helicopter game: plays "RotorAce" through the input layer, as a player
// would. It sees what a player sees: the helicopter, the enemies, their bullets and rockets, the
// coins and the parachutist where they are on screen, the HUD's texts, and whether the start
// panel is up. Holding the pointer lifts the helicopter, letting go lets it fall, so all the bot
// decides each frame is the height it wants and whether to hold.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "frame/bot/bot_skill.h"
#include "frame/bot/start_panel_watch.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace peepster {

/// Presses the start button whenever the start panel waits; in a game, picks each frame the
/// height that scores best among a ladder of heights: in line with the boss or else the nearest
/// enemy ahead (its guns fire straight to the right), clear of the bullets and rockets that will
/// cross the helicopter's column soon, near coins and the parachutist ahead; then holds the
/// pointer while the helicopter is below that height. Writes a log line when a game's level is
/// drawn ("RotorAce bot: game 3 started, level 4"), one whenever a boss comes into view
/// ("RotorAce bot: game 3, Boss in view") and one when the game has ended ("RotorAce bot: game
/// 3 over, level 4, won, hp 230, coins 35"): won when the HUD showed hit points left.
/// Played as a player of a given skill, it acts on an enemy, a shot or an obstacle only once it
/// has been in view for the player's reaction time, overlooks one now and then for its whole
/// way, and lines up with its target off by a spread drawn anew for each target.
class RotorAceBot : public engine::InputSource {
public:
    /// Seconds the start panel must have stood still before the bot presses start.
    static constexpr double kStartWait = 0.8;
    /// Where the bot's game presses land, as shares of the screen: clear of the HUD's buttons.
    static constexpr float kPressX = 0.5f, kPressY = 0.35f;

    /// The bot's own play (the default skill), or a player of `skill`.
    explicit RotorAceBot(const BotSkill& skill = {});

    void feed(engine::Engine& engine, engine::Input& input) override;

    /// Start-button presses made so far.
    int startPresses() const { return startPanel_.presses(); }
    /// Games seen so far (a new helicopter object is a new game).
    int games() const { return games_; }
    /// Games that ended with hit points left, and with none.
    int gamesWon() const { return won_; }
    int gamesLost() const { return lost_; }
    /// The height the bot aims for, world units.
    float targetY() const { return targetY_; }

private:
    enum class Kind { Shot, Enemy, Tower, Boss, Coin, Rescue };
    struct Thing {
        int32_t id;
        Kind kind;
        engine::Vec3 at;
        engine::Vec3 velocity;  // per second, from the last look (zero when first seen)
        double since = 0.0;     // when it was first seen
        bool overlooked = false;  // the modelled player never notices it
    };
    /// A threat the player has noticed by now (always, for the bot's own play).
    bool noticed(const Thing& t) const;

    /// True while the start panel is up (the bot then only waits or presses start).
    bool handleStartPanel(engine::Engine& engine, engine::Input& input);
    /// Takes the handles of a freshly loaded scene; false while it has no helicopter yet.
    bool findScene(engine::Engine& engine);
    /// Looks at every active object once: enemies, shots and pickups.
    void look(engine::Engine& engine);
    /// Where the helicopter is `t` seconds from now, from `from`, held all the while (before the
    /// height aimed for stops it) and let go all the while.
    float riseAfter(float from, float t) const;
    float fallAfter(float from, float t) const;
    /// The best height for the next moments.
    float chooseHeight(engine::Vec3 heli, float low, float high);
    void setHold(engine::Input& input, bool hold, engine::Vec2 at);
    void endGame();

    engine::Ref<engine::GameObject> heli_;
    engine::Ref<engine::RectTransform> startButton_;
    engine::Ref<engine::Text> hpText_;
    std::string hp_;
    // For the account of each game: its level and the coins it picked up (the controller's
    // count, which the game banks at its end).
    int level_ = 0;
    int coins_ = 0;

    StartPanelWatch startPanel_;
    bool tapping_ = false;
    engine::Vec2 tapAt_;

    bool touched_ = false;
    bool holding_ = false;
    engine::Vec2 heldAt_;
    engine::Vec3 lastHeli_;
    float heliVy_ = 0.f;
    double lastLook_ = -1.0;
    float targetY_ = 0.f;
    // The heights the bot may aim for, from the view of the game's camera.
    float low_ = -3.f, high_ = 4.6f;

    // What the bot saw at its last two looks (reused, so that a look allocates nothing once they
    // have grown).
    std::vector<Thing> things_, lastThings_;
    // What chooseHeight weighs of each thing, worked out once per look: a pickup's height and
    // worth, or a threat's reach and where it and the helicopter (climbing, sinking) will be at
    // three moments of its crossing.
    struct Weight {
        bool pickup = false;
        float y = 0.f, worth = 0.f;
        float reachY = 0.f, t1 = 0.f;
        float up[3] = {}, down[3] = {}, at[3] = {};
    };
    mutable std::vector<Weight> weights_;
    // The weights that can change the cost of a height above the helicopter (climbing) and of
    // one below it (sinking), in the same order.
    mutable std::vector<const Weight*> climbing_, sinking_;

    // The player model: its skill, its dice, and the aim's error at the current target.
    BotSkill skill_;
    BotDice dice_;
    int32_t aimId_ = 0;
    float aimOffset_ = 0.f;
    double now_ = 0.0;

    int games_ = 0;
    int won_ = 0;
    int lost_ = 0;
};


}  // namespace peepster
