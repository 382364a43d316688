/*
 * Gathers the process-wide run data and the engine's active scene into one snapshot, and writes
 * such a snapshot as JSON. The watch reduces each snapshot to a key and raises its revision when
 * the key differs from the last; a fresh snapshot has revision 0 until its caller fills it in.
 */
#include "host/training_state.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "frame/scenes/frame_scenes.h"
#include "frame/static_date.h"
#include "frame/training_clock.h"
#include "frame/training_report.h"
#include "host/game_catalog.h"

namespace peepster {
namespace {

bool isGameScene(const std::string& name) {
    // Entries are told apart by address, so the catalogue must point at kMainScene and
    // kRasterPreviewScene themselves, not copies.
    for (const GameEntry* entry : gameCatalog())
        if (entry->scene == name) return entry != &kMainScene && entry != &kRasterPreviewScene;
    return false;
}

// Rounds to three decimals: 12.34567 becomes 12346 / 1000 = 12.346.
double millis(double s) {
    return std::round(s * 1000.0) / 1000.0;
}

}  // namespace

TrainingState ReadTrainingState(const engine::Engine& engine) {
    TrainingState s;
    s.scene = engine.activeSceneName();
    s.ended = TrainingReport::Ended();
    s.run = TrainingReport::HasRun() && !s.ended;
    if (isGameScene(s.scene))
        s.game = TrainingReport::Playing() ? TrainingState::Game::Playing
                                           : TrainingState::Game::Waiting;
    s.secondsShown = StaticDate::time;
    // Collected time can pass the countdown: 60 less 60.02 gives 0, not -0.02.
    if (s.run)
        s.secondsLeft = std::max(0.0, StaticDate::time - TrainingClock::Collected());
    s.trainedSeconds = TrainingReport::TrainedSeconds();
    return s;
}

const char* TrainingGameName(TrainingState::Game game) {
    switch (game) {
        case TrainingState::Game::None:
            return "none";
        case TrainingState::Game::Waiting:
            return "waiting";
        case TrainingState::Game::Playing:
            return "playing";
    }
    return "none";
}

std::string TrainingStateJson(const TrainingState& s) {
    nlohmann::ordered_json j;
    j["scene"] = s.scene;
    j["game"] = TrainingGameName(s.game);
    j["run"] = s.run;
    j["ended"] = s.ended;
    j["secondsShown"] = s.secondsShown;
    j["secondsLeft"] = millis(s.secondsLeft);
    j["trainedSeconds"] = millis(s.trainedSeconds);
    j["revision"] = s.revision;
    // One line; invalid UTF-8 in the scene name is replaced, where the default handler would
    // throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool TrainingStateWatch::update(const engine::Engine& engine) {
    const TrainingState s = ReadTrainingState(engine);
    // The two counts show changes the flags miss, such as a reload that leaves game, run and ended
    // as they were.
    const Key key{engine.scenesActivated(), TrainingReport::Games().size(), s.game, s.run,
                  s.ended};
    if (key == last_) return false;
    last_ = key;
    ++revision_;
    return true;
}

}  // namespace peepster
