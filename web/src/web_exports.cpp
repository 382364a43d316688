// What the browser's JavaScript needs beyond the C interface: a create call whose messages and
// log lines go straight to the page's callbacks, and the bots, which the demo page and the
// browser tests switch on as `peepster run --bot` does.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "engine/core/engine.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "peepster/peepster.h"

// The JavaScript side (peepster.mjs) installs these two on the instance before creating.
EM_JS(void, peepster_web_deliver_message, (const char* text, size_t length), {
    if (Module.peepsterMessage) Module.peepsterMessage(UTF8ToString(text, length));
});
EM_JS(void, peepster_web_deliver_log, (const char* text, size_t length), {
    if (Module.peepsterLog) Module.peepsterLog(UTF8ToString(text, length));
});

namespace {

void onMessage(void*, const char* text, size_t length) {
    peepster_web_deliver_message(text, length);
}
void onLog(void*, const char* text, size_t length) {
    peepster_web_deliver_log(text, length);
}

peepster::BotSwitch& bots() {
    static peepster::BotSwitch instance;
    return instance;
}

}  // namespace

extern "C" {

/// peepster_create with the page's callbacks. `seed` comes as a double: JavaScript's numbers
/// hold every integer up to 2^53 exactly.
EMSCRIPTEN_KEEPALIVE peepster_module* peepster_web_create(const char* asset_root,
                                                         const char* settings_path, int width,
                                                         int height, double seed, int audio,
                                                         int full_screen) {
    peepster_config config;
    peepster_config_defaults(&config);
    config.asset_root = asset_root;
    config.settings_path = settings_path;
    config.view_width = width;
    config.view_height = height;
    config.seed = seed >= 0 ? static_cast<uint64_t>(seed) : 1;
    config.audio = audio;
    config.full_screen = full_screen;
    config.log_to_stderr = 0;  // the page's onLog gets every line
    config.on_message = onMessage;
    config.on_log = onLog;
    return peepster_create(&config);
}

/// Lets the game's autopilot play whatever scene is active (non-zero), or hands the input back
/// to the page (0). Returns 0, or -1 when no module lives.
EMSCRIPTEN_KEEPALIVE int peepster_web_set_bot(int on) {
    engine::Engine* engine = engine::Engine::currentOrNull();
    if (!engine) return -1;
    if (on) {
        static bool registered = false;
        if (!registered) peepster::registerAllBots();
        registered = true;
        engine->input().setSource(&bots());
    } else {
        engine->input().setSource(nullptr);
    }
    return 0;
}

}  // extern "C"
