#pragma once
// The autopilot of the platform game: plays "Skyhop" through the input layer, as a player would.
// It sees what a player sees: where the platforms are (and whether spikes or an obstacle stand
// on one), where the player is, the HUD's texts, and whether the start panel is up.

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
class Scene;
class Text;
}  // namespace engine

namespace peepster {

/// Presses the start button whenever the start panel waits; in a game, once the player stands
/// still on a platform, presses the left or the right half of the screen towards the platform
/// one step up on that side. Once the HUD shows `pointsPerGame` points it hops into the gap on
/// purpose, so that a training run shows the game's whole cycle (0: it never does); it waits on
/// its platform for the countdown's next tick first, since the reloaded HUD starts its second
/// afresh and a reload right after a tick costs the training time least. Writes one log line per
/// game that ends ("Skyhop bot: game 3 over, score 15, diamonds 2"), with the score and diamonds
/// the HUD showed. Played as a player of a given skill, it hops its reaction time (give or take
/// its timing) after the player has come to rest, slips to the wrong side now and then, and
/// plays every game as long as it can.
class SkyhopBot : public engine::InputSource {
public:
    /// The registered bot's game length, in points.
    static constexpr int kPointsPerGame = 15;
    /// Seconds the start panel must have stood still before the bot presses start (the panel
    /// presses itself after 0.5 s when the game restarts by itself).
    static constexpr double kStartWait = 0.8;
    /// Frames the player must stand still before the next hop.
    static constexpr int kSettleFrames = 2;
    /// Height of the bot's presses as a share of the screen height: below the HUD's buttons.
    static constexpr float kPressHeight = 0.2f;

    explicit SkyhopBot(int pointsPerGame = kPointsPerGame) : pointsPerGame_(pointsPerGame) {}
    /// A player of `skill`.
    explicit SkyhopBot(const BotSkill& skill)
        : pointsPerGame_(0), skill_(skill), dice_(skill.seed) {}

    void feed(engine::Engine& engine, engine::Input& input) override;

    /// Asks for one press of the HUD's refresh button at the next frame (the scene reloads and
    /// from then on starts its games by itself).
    void requestRefresh() { refreshWanted_ = true; }

    /// Start-button presses made so far.
    int startPresses() const { return startPanel_.presses(); }
    /// Hops made so far (over all games).
    int hops() const { return hops_; }
    /// Games seen so far (a new player object is a new game).
    int games() const { return games_; }
    /// The score the HUD showed last.
    const std::string& scoreShown() const { return score_.shown; }

private:
    void press(engine::Input& input, engine::Vec2 at);
    /// True while the start panel is up (the bot then only waits or presses start).
    bool handleStartPanel(engine::Engine& engine, engine::Input& input);
    /// Takes the handles of a freshly loaded scene; false while it has no player yet.
    bool findScene(engine::Engine& engine);
    /// findScene() for a scene whose player the bot has not taken yet.
    bool takeScene(engine::Engine& engine);
    /// The side of the next hop from where the player stands: -1 left, 1 right, 0 none seen.
    int nextHop(const engine::Engine& engine, engine::Vec3 player);

    int pointsPerGame_;
    bool holding_ = false;
    engine::Vec2 heldAt_;
    bool refreshWanted_ = false;

    /// A HUD text and what it showed when last read. The text is read again only when its
    /// version moved, so that an unchanged HUD costs a number compare per frame.
    struct HudText {
        engine::Ref<engine::Text> text;
        uint32_t version = 0;
        bool read = false;  // false until read from `text` (a new scene's text is read afresh)
        std::string shown;  // kept past the text's scene, for the line of the game that ended
        /// Points at the text of a new scene.
        void follow(engine::Text* t);
        /// True when the text shows something else than it did at the last call.
        bool changed();
        /// changed() once the text's version moved: reads the text itself.
        bool reread(const engine::Text& t);
    };

    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::RectTransform> startButton_;
    // The object the platforms are kept under (null: they are looked for in the whole scene).
    engine::Ref<engine::GameObject> pool_;

    // The start button as last seen, and since when it has looked like that; once it has shrunk
    // away it stays away until the scene is loaded again.
    StartPanelWatch startPanel_;

    engine::Vec3 lastPlayer_;
    int stillFrames_ = 0;
    int plannedSide_ = 0;
    // The platforms in view when the bot last looked (kept to spare a list per look).
    struct Seen {
        engine::Vec3 at;
        bool hazard;
    };
    std::vector<Seen> seen_;
    std::vector<engine::Scene*> scenes_;  // the loaded scenes, listed again at each new game
    bool missed_ = false;
    HudText score_, diamonds_, time_;
    bool ticked_ = false;

    int hops_ = 0;
    int games_ = 0;

    // The player model: its skill and dice; when the player came to rest, how long it waits
    // before this hop and whether it slips.
    BotSkill skill_;
    BotDice dice_;
    double restedAt_ = 0.0;
    double wait_ = 0.0;
    bool slip_ = false;
};


}  // namespace peepster
