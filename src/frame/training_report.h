#pragma once
// The training report: what the run that just ended (or the one in progress) was and what
// happened in it, for the host app and the people who prescribe the training. It is read by the
// host (peepster_report) and written by the `peepster` program (--report); the module sends the
// host no message for it.
//
// The frame fills in the run (configuration, scene start, end); a game tells it about its own
// games with four calls:
//
//     TrainingReport::GameStarted();               // the start routine ran
//     TrainingReport::GameScore(score);            // whenever the score changes
//     TrainingReport::GameLevel(level);            // games with levels, once it is known
//     TrainingReport::GameCoinsBanked(coins);      // games that bank coins, when they do
//     TrainingReport::GameEnded(GameOutcome::Died);  // or Won
//
// The HUD's refresh and back-to-start-panel buttons end the game in progress as "refreshed",
// and the end of the training run ends it as "training ended": a game need not report those.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/receive_local_data.h"

class BackgroundRunning;

/// How one game ended.
enum class GameOutcome {
    Died,           ///< "died": the game was lost
    Won,            ///< "won": the game was won
    Refreshed,      ///< "refreshed": a HUD button reloaded the scene during the game
    TrainingEnded,  ///< "training ended": the training time ran out during the game
};

/// The text of `outcome` in the report ("died", "won", "refreshed", "training ended").
std::string_view GameOutcomeName(GameOutcome outcome);

/// Process-wide record of the current training run. Main thread only; times are simulated
/// seconds of the engine's clock. Calls made while no run is on (before the first configuration
/// that starts one, or after the run has ended) are ignored.
class TrainingReport {
public:
    TrainingReport() = delete;

    /// One game of the run.
    struct Game {
        double startedAt = 0.0;              ///< seconds since the run's scene started
        std::optional<double> endedAt;       ///< none while it is being played
        int32_t score = 0;                   ///< the last score the game reported
        std::optional<int32_t> level;        ///< games with levels only
        std::optional<int32_t> coinsBanked;  ///< games that bank coins only
        std::optional<GameOutcome> outcome;  ///< none while it is being played
    };

    // --- what a game reports ------------------------------------------------------------------
    /// A game starts (its start routine ran). A game still open is closed as refreshed first.
    static void GameStarted();
    /// The score of the game in progress is now `score`.
    static void GameScore(int32_t score);
    /// The game in progress plays level `level`.
    static void GameLevel(int32_t level);
    /// The last game started banked `coins` (0 until it banks; it may have ended already, as
    /// games bank their coins a moment after their end).
    static void GameCoinsBanked(int32_t coins);
    /// The game in progress ended (Died or Won; the frame reports the other two). Only the
    /// first end of a game counts.
    static void GameEnded(GameOutcome outcome);

    // --- what the frame reports ---------------------------------------------------------------
    /// A configuration started a run: `received` is its text as it arrived, `record` the parsed
    /// record. Starts a new report (the previous run's is dropped).
    static void RunStarted(std::string_view received, const ReceiveLocalData& record);
    /// The run's scene is up (its first frame): the run's clock starts here. Later reloads of
    /// the scene change nothing.
    static void SceneStarted();
    /// `raster` (its scene's raster background) has validated the configuration and set its
    /// picture up: its BGTypeId, TextureName (without the prefix), BGSpeed and pictures are in
    /// force; `blockette` tells whether the name had the "blockette_" prefix, `configuredSpeed`
    /// is the speed before the base was added. The stimulus figures of its picture are measured
    /// when the report is first read.
    static void RasterInForce(const BackgroundRunning& raster, bool blockette,
                              float configuredSpeed);
    /// The end message goes to the host: the game in progress ends as "training ended" and the
    /// training time is taken. Only the first end of a run counts.
    static void RunEnded();

    // --- reading --------------------------------------------------------------------------------
    /// True once a configuration started a run.
    static bool HasRun();
    /// True once the run's end message was sent.
    static bool Ended();
    /// Seconds of game time from the run's scene start to the end message (or to now); 0
    /// before the scene started.
    static double TrainedSeconds();
    /// True while the last game started is being played.
    static bool Playing();
    /// The games so far, in the order they started.
    static const std::vector<Game>& Games();
    /// The report as a JSON document (UTF-8, two-space indents, a newline at the end). A game
    /// in progress has "endedAt" null and "outcome" "playing". "stimulus" holds the figures of
    /// the raster in force (see StimulusFigures), null until they could be measured.
    static std::string ToJson();

    /// Forgets the run and its games (a new module life).
    static void Clear();
};
