// RotorAce, the player's side, measured: a whole 110-second training run with scripted touches
// (the start button, then the pointer held and let go in turns) and both drones firing, headless
// at 60 fps with rendering off; and the heap allocations per frame of flight once the bullet
// pools are warm. Prints its figures; the goals are in the lines it prints.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "frame/bot/start_button_bot.h"
#include "frame/static_date.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/alloc_counter.h"
#include "support/rotorace_bench.h"
#include "support/training_run.h"

namespace {

using bench::cpuSeconds;
using bench::kStep;

/// The start button once per scene load, then the pointer held for 36 frames and let go for 42,
/// low on the right half of the screen: the helicopter climbs and sinks across the view.
class Touches : public peepster::StartButtonBot {
public:
    void feed(engine::Engine& e, engine::Input& input) override {
        StartButtonBot::feed(e, input);
        const engine::Vec2 at{static_cast<float>(e.screenWidth()) * 0.7f,
                              static_cast<float>(e.screenHeight()) * 0.2f};
        const uint64_t phase = e.frameCount() % 78;
        if (phase == 0) input.queuePointerDown(at);
        if (phase == 36) input.queuePointerUp(at);
    }
};

std::unique_ptr<engine::Engine> makeEngine() {
    bench::resetRotorAceState();
    auto e = bench::makeBenchEngine();
    // Both drones fly and every gun is at its top.
    e->settings().setInt(Helicopter_Const::DRONES_LEVEL, 10);
    e->settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, 5);
    return e;
}

void trainingRuns(int repeats) {
    std::vector<bench::RunFigures> runs;
    for (int i = 0; i < repeats; ++i) {
        auto e = makeEngine();
        Touches touches;
        // A game is counted when a new controller has come up.
        int32_t controllerId = 0;
        const bench::RunFigures f =
            bench::playTrainingRun(*e, "RotorAce", &touches, [&](bench::RunFigures& figures) {
                if (const Helicopter_HGameController* c =
                        Helicopter_HGameController::Current()) {
                    if (c->gameObject().instanceId() != controllerId) {
                        controllerId = c->gameObject().instanceId();
                        ++figures.games;
                    }
                }
            });
        e.reset();
        bench::resetRotorAceState();
        runs.push_back(f);
    }
    bench::printRuns("110 s training run, scripted touches", runs.data(), repeats, "");
}

// One game: 6 s of flight fill the bullet pools of the gun and both drones (the first bullets
// have left the view by then), then 10 s are counted.
void warmFlight() {
    auto e = makeEngine();
    StaticDate::time = 100000;
    Touches touches;
    e->input().setSource(&touches);
    e->loadSceneAsync("RotorAce", false);
    for (int i = 0; i < 60 * 7; ++i) e->step(kStep);
    const size_t warm = bench::rotoraceGunBullets();

    const bench::SteadyFigures f = bench::measureSteadyPlay(*e, 60 * 10);
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    bench::printSteadyAllocations("flight with warm bullet pools, 10 s", f);
    std::printf("%-44s %9.2f us/frame  (%zu bullets made after 7 s, %zu after 17 s, %s)\n",
                "flight with warm bullet pools, 10 s", f.cpuMs * 1e3 / f.frames, warm,
                bench::rotoraceGunBullets(),
                c && c->StartFire && !c->GameOver ? "flying" : "not flying");
    e->input().setSource(nullptr);
    e.reset();
    bench::resetRotorAceState();
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::wantedPart(argc, argv, "run")) trainingRuns(5);
    if (bench::wantedPart(argc, argv, "warm")) warmFlight();
    return 0;
}
