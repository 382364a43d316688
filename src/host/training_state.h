#pragma once
// What a training run is doing, as a host asks for it (peepster_get_state, the bridge's state
// line): the scene, whether its game is being played or waits, the time left, and a revision
// that goes up with every change a host may want to react to (a reload of the same scene too).

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace peepster {

/// One look at the training run.
struct TrainingState {
    enum class Game {
        None,     ///< no game scene is up ("Main", "RasterPreview")
        Waiting,  ///< a game scene waits: its start panel for a tap on 开始游戏, or the next game
        Playing,  ///< a game is being played
    };
    std::string scene;          ///< the active scene, "" before the first
    Game game = Game::None;
    bool run = false;           ///< a configuration started a run that has not ended yet
    bool ended = false;         ///< the last run's end message was sent
    int32_t secondsShown = 0;   ///< the countdown as the HUD shows it (whole seconds)
    double secondsLeft = 0.0;   ///< game time left to the end message; 0 without a run
    double trainedSeconds = 0;  ///< game time since the run's scene started
    uint64_t revision = 0;      ///< see TrainingStateWatch
};

/// The state of the run in `engine` now, with revision 0.
TrainingState ReadTrainingState(const engine::Engine& engine);

/// `state` as one JSON object: {"scene", "game": "none"|"waiting"|"playing", "run", "ended",
/// "secondsShown", "secondsLeft", "trainedSeconds", "revision"} (seconds to the millisecond).
std::string TrainingStateJson(const TrainingState& state);

/// The text of `game`: "none", "waiting" or "playing".
const char* TrainingGameName(TrainingState::Game game);

/// Counts the revisions: one more each time a scene comes up (a reload of the same scene
/// included), a game starts or ends, or a run starts or ends. The countdown's seconds do not
/// count.
class TrainingStateWatch {
public:
    /// Looks at `engine` after a frame; true when the revision went up.
    bool update(const engine::Engine& engine);
    uint64_t revision() const { return revision_; }

private:
    struct Key {
        uint64_t scenes = 0;
        size_t games = 0;
        TrainingState::Game game = TrainingState::Game::None;
        bool run = false, ended = false;
        bool operator==(const Key&) const = default;
    };
    Key last_;
    uint64_t revision_ = 0;
};

}  // namespace peepster
