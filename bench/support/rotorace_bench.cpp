/*
 * Clears process-wide state between benchmark engines and totals the gun bullets held by the
 * player controller and its two drones.
 */
#include "support/rotorace_bench.h"

#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/scene/rotorace_scene.h"
#include "host/module.h"
#include "tests/support/rotorace_slots.h"

namespace bench {

void resetRotorAceState() {
    peepster::resetProcessState();
    test_support::clearRotorAceSlots();
}

// Without a controller the total is 0, and an empty drone slot adds nothing.
std::size_t rotoraceGunBullets() {
    const Helicopter_PlayerController* p = Helicopter_PlayerController::Instance();
    if (!p) return 0;
    std::size_t n = p->bullets().size();
    for (const auto* d : {&p->drones1, &p->drones2})
        if (const Helicopter_Drones* drone = d->get()) n += drone->bullets().size();
    return n;
}

}  // namespace bench
