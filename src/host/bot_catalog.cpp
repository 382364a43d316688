// Every bot of the build. A bot's file under src/host/bots/ defines a registration function that
// calls registerBot(scene, factory); declare it and call it here. (Registration is explicit
// because a static registrar in a static library is dropped by the linker when nothing refers
// to its object file.)

#include "host/bot_registry.h"

namespace peepster {

// Bot registration functions, one per game (defined under src/host/bots/):
// void registerFlapwingBot();
// void registerSkyhopBot();

void registerAllBots() {
    static const bool done = [] {
        // registerFlapwingBot();
        // registerSkyhopBot();
        return true;
    }();
    (void)done;
}

}  // namespace peepster
