#include "games/flapwing/flapwing_pipe_up_or_down.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "frame/pano_game_base.h"
#include "frame/game_end_notice.h"
#include "frame/training_report.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "resources/resource_manager.h"

namespace {

// Plays `source` and gives the seconds to wait for it; a missing source or clip waits nothing.
double playFor(engine::AudioSource* source) {
    if (!source) return 0.0;
    source->play();
    return source->clip ? source->clip->seconds() : 0.0;
}

}  // namespace

void Bird_PipeUpOrDown::registerCalls(engine::CallTable& table) {
    table.routine("GameEnd", &Bird_PipeUpOrDown::GameEnd);
}

void Bird_PipeUpOrDown::onCollisionEnter(engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    Bird_GameManager* gm = Bird_GameManager::Instance().get();
    if (!gm || gm->GameState() != Bird_GameState::GAMESTATE_PLAYING) return;
    startRoutine(GameEnd());
}

engine::Routine Bird_PipeUpOrDown::GameEnd() {
    // At once, so that contacts during the sounds start no second ending.
    if (Bird_GameManager* gm = Bird_GameManager::Instance().get())
        gm->GameState(Bird_GameState::GAMESTATE_END);
    TrainingReport::GameEnded(GameOutcome::Died);
    GameEndNotice::Show(false);
    co_await engine::waitSeconds(playFor(hitMusic.get()));
    co_await engine::waitSeconds(playFor(dieMusic.get()));
    Pano_GameBase::IsMain = false;
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync("Flapwing", false);
}
