// `peepster bridge`: a host on the other end of two pipes.
//
// stdin: one host call per line, a JSON object {"object": "GameRoot", "method": "...", "arg":
// "..."}; "object" defaults to "GameRoot", "arg" to "" (an arg that is not a string is passed as
// its JSON text, so a configuration may be sent as an object). Blank lines are skipped.
// stdout: every message to the host, one per line, exactly as sent except that a back-slash,
// newline or carriage return inside it is written as \\, \n or \r.
// stderr: "scene: <name>" whenever the active scene changes, "error: line N: <why>" for a line
// that is not a host call (nothing else happens for it), and the log as "log: <line>" with --log.
//
// Headless, frames of 1/fps simulated seconds run back to back (or paced to the wall clock with
// --realtime); the bridge ends once stdin has closed and --seconds simulated seconds have passed
// since (0: right after the calls already read have been delivered). What has arrived on stdin
// is read right before each frame, so the same input gives the same run.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/render/view.h"
#include "host/bot_registry.h"
#include "host/cli_common.h"
#include "host/module.h"

namespace peepster {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex outputMutex;

void writeLine(FILE* stream, std::string_view text) {
    std::lock_guard lock(outputMutex);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

struct ParsedCall {
    std::string object;
    std::string method;
    std::string arg;
};

/// One stdin line as a host call, or the reason it is not one.
std::optional<ParsedCall> parseCall(const std::string& line, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        *error = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    ParsedCall call{std::string(kHostObject), {}, {}};
    auto method = j.find("method");
    if (method == j.end() || !method->is_string() ||
        method->get_ref<const std::string&>().empty()) {
        *error = "\"method\" must be a non-empty string";
        return std::nullopt;
    }
    call.method = method->get<std::string>();
    if (auto object = j.find("object"); object != j.end()) {
        if (!object->is_string()) {
            *error = "\"object\" must be a string";
            return std::nullopt;
        }
        if (!object->get_ref<const std::string&>().empty())
            call.object = object->get<std::string>();
    }
    if (auto arg = j.find("arg"); arg != j.end() && !arg->is_null())
        call.arg = arg->is_string() ? arg->get<std::string>() : arg->dump();
    return call;
}

}  // namespace

int bridgeCommand(const BridgeOptions& o) {
    bool headless = o.headless || !displayAvailable();
    std::unique_ptr<engine::WindowView> window;
    if (!headless) {
        window = engine::WindowView::open("Peepster bridge", o.width, o.height, false);
        headless = !window;
    }

    ModuleConfig mc;
    mc.width = o.width;
    mc.height = o.height;
    mc.seed = o.seed;
    mc.settingsPath = settingsPathFor(o.settings);
    mc.audio = !headless;
    mc.logToStderr = false;
    if (o.log)
        mc.onLog = [](std::string_view line) { writeLine(stderr, "log: " + std::string(line)); };
    mc.onMessage = [](std::string_view message) { writeLine(stdout, escapeLine(message)); };
    auto module = Module::create(mc);
    if (!module) return 2;
    if (window) {
        module->setScreen(window->width(), window->height(), false);
        module->attachView(window.get());
    }
    BotSwitch bots;
    if (o.bot) {
        registerAllBots();
        module->engine().input().setSource(&bots);
    }

    // stdin is read on this thread, without blocking, right before every frame: all that has
    // arrived by then is delivered by that frame. So a headless run of the same input always
    // plays out the same way, however fast the other end writes.
    bool eof = false;
    long number = 0;
    std::string pending;
    auto handle = [&](std::string line) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) return;
        std::string error;
        if (auto call = parseCall(line, &error)) {
            module->hostCall(call->object, call->method, call->arg);
        } else {
            writeLine(stderr, "error: line " + std::to_string(number) + ": " + error);
        }
    };
    auto pumpInput = [&] {
        char buffer[4096];
        while (!eof) {
            pollfd fd{STDIN_FILENO, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0) return;
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (!pending.empty()) handle(std::exchange(pending, {}));
                eof = true;
                return;
            }
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                handle(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    };

    ScreenshotWriter shots(o.screenshots);
    const double dt = 1.0 / o.fps;
    std::string scene;
    uint64_t frame = 0;
    double simulated = 0.0;
    double nextShot = 1.0;
    std::optional<double> eofTime;
    const auto start = Clock::now();
    auto last = start;
    for (;;) {
        pumpInput();
        if (!eofTime && eof) eofTime = simulated;
        if (window) {
            if (!window->pollEvents(module->engine())) break;
            const auto now = Clock::now();
            module->step(window->minimised() ? 0.0
                                             : std::chrono::duration<double>(now - last).count());
            last = now;
            simulated = module->engine().time();
        } else {
            module->step(dt);
            simulated = static_cast<double>(frame + 1) * dt;
        }
        ++frame;
        if (std::string active = module->activeScene(); active != scene) {
            scene = active;
            writeLine(stderr, "scene: " + scene);
        }
        if (simulated + 1e-9 >= nextShot) {
            shots.write(*module);
            nextShot += 1.0;
        }
        if (eofTime && simulated > *eofTime && simulated + 1e-9 >= *eofTime + o.seconds) break;
        if (o.realtime && !window) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(simulated)));
        } else if (window) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    module->engine().input().setSource(nullptr);
    module->attachView(nullptr);
    module.reset();
    window.reset();
    return 0;
}

}  // namespace peepster
