// The C interface: each function checks its arguments and forwards to peepster::Module.

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/log.h"
#include "host/module.h"
#include "peepster/peepster.h"

// Lets C code drive a peepster::Module through an opaque handle that owns it from peepster_create
// to peepster_destroy. Calls that reach the module run inside guarded, which turns an exception
// into a log line and the function's failure value: -1 from status functions, null from create,
// nothing from void ones. Pointer positions are flipped by toEngine before they are queued, while
// text and state are copied into the host's own buffers. Messages, log lines and states travel the
// other way, through host callbacks that create wraps in lambdas.
struct peepster_module {
    std::unique_ptr<peepster::Module> module;
};

namespace {

// Hosts count pixels from the top-left corner; the engine from the bottom-left.
engine::Vec2 toEngine(peepster_module* m, float x, float y) {
    // In a view 720 high, a host y of 20 becomes 700. The height is read on each call, so an event
    // is flipped against the view as it stands when queued.
    return {x, static_cast<float>(m->module->viewHeight()) - y};
}

// The line that reports a failure must not fail in turn: out of memory, building it on the
// heap would throw out of the catch handler and on into the host.
void reportFailure(const char* what, const char* why) noexcept {
    // snprintf cuts a longer line to 255 characters and still terminates it, so an exception text
    // of any length needs no allocation.
    char line[256];
    std::snprintf(line, sizeof line, "peepster: %s failed%s%s", what, why ? ": " : "",
                  why ? why : "");
    // An exception leaving this noexcept function would end the process, so one thrown by the
    // logger is dropped.
    try {
        engine::log(line);
    } catch (...) {
    }
}

// A C++ exception must never cross into the host's C code.
template <class F>
auto guarded(const char* what, F&& fn, decltype(fn()) onError) -> decltype(fn()) {
    // fn must return a value, because onError shares its type and a parameter cannot be void;
    // calls with no result therefore return 0. Work done before guarded is entered is not covered
    // by these handlers.
    try {
        return fn();
    } catch (const std::exception& e) {
        reportFailure(what, e.what());
    } catch (...) {
        reportFailure(what, nullptr);
    }
    return onError;
}

void fillState(const peepster::TrainingState& s, peepster_state* out) {
    // Clearing first also terminates scene: strncpy writes at most one byte less than the array,
    // so an overlong name is cut and the last byte stays 0.
    std::memset(out, 0, sizeof *out);
    std::strncpy(out->scene, s.scene.c_str(), sizeof out->scene - 1);
    switch (s.game) {
        case peepster::TrainingState::Game::None:
            out->game = PEEPSTER_GAME_NONE;
            break;
        case peepster::TrainingState::Game::Waiting:
            out->game = PEEPSTER_GAME_WAITING;
            break;
        case peepster::TrainingState::Game::Playing:
            out->game = PEEPSTER_GAME_PLAYING;
            break;
    }
    out->run = s.run ? 1 : 0;
    out->ended = s.ended ? 1 : 0;
    out->seconds_shown = s.secondsShown;
    out->seconds_left = s.secondsLeft;
    out->trained_seconds = s.trainedSeconds;
    out->revision = s.revision;
}

// snprintf's contract: as much as fits, always terminated, the full length returned.
int copyOut(const std::string& text, char* buf, size_t len) {
    if (buf && len > 0) {
        // One byte is kept for the terminator: "GameRoot" with len 5 copies "Game" and returns 8,
        // so a result of len or more means the text was cut. A null buf or a len of 0 just asks
        // for the length.
        const size_t n = text.size() < len - 1 ? text.size() : len - 1;
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
    }
    return text.size() > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(text.size());
}

}  // namespace

extern "C" {

void peepster_config_defaults(peepster_config* config) {
    if (!config) return;
    // Zeroing leaves paths and callbacks null, which peepster_create takes as not given, and turns
    // audio and full screen off.
    std::memset(config, 0, sizeof *config);
    config->view_width = 1280;
    config->view_height = 720;
    config->seed = 1;
    config->log_to_stderr = 1;
}

peepster_module* peepster_create(const peepster_config* config) {
    peepster_config defaults;
    peepster_config_defaults(&defaults);
    // The reference is used during this call alone; the lambdas below copy the callback and user
    // pointers, so the host may discard its config once create returns. What user_data points to
    // must live as long as callbacks can come.
    const peepster_config& c = config ? *config : defaults;
    // The lambda names its return type because it returns both nullptr and a peepster_module*,
    // from which no single type could be deduced.
    return guarded(
        "create",
        [&]() -> peepster_module* {
            peepster::ModuleConfig mc;
            if (c.asset_root && *c.asset_root) mc.assetRoot = c.asset_root;
            if (c.settings_path && *c.settings_path) mc.settingsPath = c.settings_path;
            // Each side falls back on its own: 0 by 600 becomes 1280 by 600.
            mc.width = c.view_width > 0 ? c.view_width : 1280;
            mc.height = c.view_height > 0 ? c.view_height : 720;
            mc.fullScreen = c.full_screen != 0;
            mc.seed = c.seed;
            mc.audio = c.audio != 0;
            mc.logToStderr = c.log_to_stderr != 0;
            if (c.on_message) {
                mc.onMessage = [fn = c.on_message, user = c.user_data](std::string_view message) {
                    const std::string text(message);  // NUL-terminated for the host
                    fn(user, text.c_str(), text.size());
                };
            }
            if (c.on_log) {
                mc.onLog = [fn = c.on_log, user = c.user_data](std::string_view line) {
                    // Terminated on the stack when it fits (nearly every line), so that a line
                    // reaches the host even when the heap has no room left.
                    char small[512];
                    // Strictly less, to leave room for the terminator: 511 bytes fit on the stack,
                    // 512 take the heap path.
                    if (line.size() < sizeof small) {
                        std::memcpy(small, line.data(), line.size());
                        small[line.size()] = '\0';
                        fn(user, small, line.size());
                        return;
                    }
                    const std::string text(line);
                    fn(user, text.c_str(), text.size());
                };
            }
            if (c.on_state) {
                mc.onState = [fn = c.on_state, user = c.user_data](const peepster::TrainingState& s) {
                    // The struct lives on this stack frame, so the host must copy what it wants to
                    // keep before its callback returns.
                    peepster_state state;
                    fillState(s, &state);
                    fn(user, &state);
                };
            }
            auto module = peepster::Module::create(std::move(mc));
            if (!module) return nullptr;
            return new peepster_module{std::move(module)};
        },
        nullptr);
}

void peepster_destroy(peepster_module* module) {
    if (!module) return;
    guarded(
        "destroy",
        [&] {
            delete module;
            return 0;
        },
        0);
}

int peepster_host_call(peepster_module* module, const char* object, const char* method,
                       const char* arg) {
    // Object and arg may be null and are passed on as empty strings, but a call without a method
    // is refused. The -1 does not tell a bad argument from a call the module turned down or an
    // exception.
    if (!module || !method) return -1;
    return guarded(
        "host call",
        [&] {
            return module->module->hostCall(object ? object : "", method, arg ? arg : "") ? 0 : -1;
        },
        -1);
}

// Queuing input allocates: even that must not throw into the host.
void peepster_pointer_down(peepster_module* module, float x, float y) {
    if (!module) return;
    guarded(
        "pointer",
        [&] {
            // The comma operator queues the event and then yields the 0 that guarded needs as a
            // result.
            return module->module->engine().input().queuePointerDown(toEngine(module, x, y)), 0;
        },
        0);
}

void peepster_pointer_up(peepster_module* module, float x, float y) {
    if (!module) return;
    guarded(
        "pointer",
        [&] { return module->module->engine().input().queuePointerUp(toEngine(module, x, y)), 0; },
        0);
}

void peepster_pointer_move(peepster_module* module, float x, float y) {
    if (!module) return;
    guarded(
        "pointer",
        [&] {
            return module->module->engine().input().queuePointerMove(toEngine(module, x, y)), 0;
        },
        0);
}

void peepster_key_down(peepster_module* module, int digit) {
    // A digit outside 0 to 9 is dropped silently, since this function has no result to report it
    // with.
    if (!module || digit < 0 || digit > 9) return;
    guarded(
        "key", [&] { return module->module->engine().input().queueKeyDown(digit), 0; }, 0);
}

int peepster_step(peepster_module* module, double seconds) {
    if (!module) return -1;
    return guarded(
        "step",
        [&] {
            module->module->step(seconds);
            return 0;
        },
        -1);
}

int peepster_render(peepster_module* module, uint8_t* rgba, int width, int height, int pitch) {
    if (!module) return -1;
    return guarded(
        "render", [&] { return module->module->renderInto(rgba, width, height, pitch) ? 0 : -1; },
        -1);
}

int peepster_set_draw_threads(peepster_module* module, int threads) {
    if (!module || threads < 1) return -1;
    return guarded(
        "set_draw_threads",
        [&] {
            module->module->setDrawThreads(threads);
            return 0;
        },
        -1);
}

void peepster_set_screen(peepster_module* module, int width, int height, int full_screen) {
    if (!module) return;
    // Sizes go to the module as given; the fallback to 1280 by 720 belongs to peepster_create.
    guarded(
        "set screen", [&] { return module->module->setScreen(width, height, full_screen != 0), 0; },
        0);
}

int peepster_active_scene(peepster_module* module, char* buf, size_t len) {
    if (!module) return -1;
    return guarded(
        "active scene", [&] { return copyOut(module->module->activeScene(), buf, len); }, -1);
}

int peepster_get_state(peepster_module* module, peepster_state* state) {
    if (!module || !state) return -1;
    return guarded(
        "state",
        [&] {
            // The module's state is fetched before fillState touches the output, so if fetching it
            // throws, the host's struct keeps its old contents.
            fillState(module->module->state(), state);
            return 0;
        },
        -1);
}

int peepster_report(peepster_module* module, char* buf, size_t len) {
    if (!module) return -1;
    return guarded(
        "report", [&] { return copyOut(module->module->report(), buf, len); }, -1);
}

}  // extern "C"
