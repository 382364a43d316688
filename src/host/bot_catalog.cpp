// Every bot of the build. A bot's file under src/games/<game>/bot/ defines a registration function that
// calls registerBot(scene, factory); include its header and call it here. (Registration is
// explicit because a static registrar in a static library is dropped by the linker when nothing
// refers to its object file.)

#include "frame/bot/start_button_bot.h"
#include "games/flapwing/bot/flapwing_bot.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/skyhop/bot/skyhop_bot.h"
#include "host/bot_registry.h"

namespace peepster {

void registerAllBots() {
    // No game to play: only the start button to press.
    registerBot("RasterPreview", [] { return std::make_unique<StartButtonBot>(); });
    registerFlapwingBot();
    registerRotorAceBot();
    registerSkyhopBot();
}

}  // namespace peepster
