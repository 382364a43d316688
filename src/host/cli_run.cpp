// `peepster run`: plays one configuration in a window (real time) or headless (fixed step).
// stdout: one status line per simulated second, "[t=12.0s] scene=Flapwing time=00:48", and one
// line per message to the host, "[t=63.0s] message: 剩余时间为0，游戏结束". stderr: the log.
// With --report FILE the training report is written at the start (so that a path that cannot
// be written stops the run before it starts), when the run ends and at exit.

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/platform/log.h"
#include "engine/render/view.h"
#include "frame/receive_local_data.h"
#include "frame/vanta_or_move.h"
#include "host/bot_registry.h"
#include "host/cli_common.h"
#include "host/game_catalog.h"
#include "host/module.h"

namespace peepster {
namespace {

using Clock = std::chrono::steady_clock;

struct RunState {
    bool ended = false;  // the end message has gone to the host
    double now = 0.0;    // simulated seconds, for the message lines
};

void printStatus(Module& module, double t) {
    std::printf("%s\n", statusLine(t, module.activeScene()).c_str());
    std::fflush(stdout);
}

/// Once the training run is over and "Main" is up again there is nothing left to watch, unless
/// the run was given its own length with --seconds.
bool finished(const RunOptions& o, const RunState& s, Module& m) {
    return !o.keepGoing && o.seconds < 0 && s.ended && m.activeScene() == VantaOrMove::kMainScene;
}

// How long past its SceneTime a headless run without --seconds waits for the training to end
// before it gives up: the training ends on its own clock, so this is only a guard against a
// configuration whose run never ends (a scene without a countdown).
constexpr double kEndGuardSeconds = 60.0;

/// A headless run without --seconds lasts until the training has ended and "Main" is back
/// (`finished`), at most its SceneTime + kEndGuardSeconds; without a configuration that starts a
/// run, 60 s. `guarded` says whether the limit is that guard.
double headlessSeconds(const RunOptions& o, const std::optional<std::string>& config,
                       bool& guarded) {
    guarded = false;
    if (o.seconds >= 0) return o.seconds;
    if (config)
        if (auto record = ReceiveLocalData::FromJson(*config); record && record->SceneTime > 0) {
            guarded = !o.keepGoing;
            return record->SceneTime + kEndGuardSeconds;
        }
    return 60.0;
}

int runHeadless(const RunOptions& o, double seconds, bool guarded, Module& module,
                RunState& state, ScreenshotWriter& shots) {
    const int fps = o.fps;
    const double dt = 1.0 / fps;
    const auto total = static_cast<uint64_t>(seconds * fps + 0.5);
    for (uint64_t frame = 1; frame <= total; ++frame) {
        state.now = static_cast<double>(frame) * dt;
        module.step(dt);
        if (frame % static_cast<uint64_t>(fps) == 0) {
            printStatus(module, state.now);
            shots.write(module);
        }
        if (finished(o, state, module)) {
            printStatus(module, state.now);  // shows the module back in "Main"
            return 0;
        }
    }
    if (guarded) {
        std::fprintf(stderr,
                     "peepster run: the training had not ended %.0f s after the start; stopped\n",
                     seconds);
        return 1;
    }
    return 0;
}

int runWindow(const RunOptions& o, Module& module, engine::WindowView& view, RunState& state,
              ScreenshotWriter& shots) {
    module.attachView(&view);
    const auto frameBudget = std::chrono::duration<double>(1.0 / o.fps);
    auto last = Clock::now();
    double nextSecond = 1.0;
    while (view.pollEvents(module.engine())) {
        if (view.minimised()) {
            // In the background the module simply stops; the clock restarts on return so the
            // pause costs the training nothing.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        module.step(std::chrono::duration<double>(now - last).count());
        last = now;
        state.now = module.engine().time();
        while (state.now >= nextSecond) {
            printStatus(module, nextSecond);
            shots.write(module);
            nextSecond += 1.0;
        }
        if (o.seconds >= 0 && state.now >= o.seconds) break;
        if (finished(o, state, module)) break;
        const auto spent = Clock::now() - now;
        if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
    module.attachView(nullptr);
    return 0;
}

}  // namespace

int runCommand(const RunOptions& o) {
    std::optional<std::string> config;
    if (!o.config.empty()) {
        std::string error;
        config = readConfigArgument(o.config, &error);
        if (!config) {
            std::fprintf(stderr, "peepster run: %s\n", error.c_str());
            return 2;
        }
    }
    bool headless = o.headless;
    if (!headless && !displayAvailable()) {
        std::fprintf(stderr, "peepster run: no display, running headless\n");
        headless = true;
    }

    RunState state;
    ModuleConfig mc;
    mc.width = o.width;
    mc.height = o.height;
    mc.seed = o.seed;
    mc.settingsPath = settingsPathFor(o.settings);
    mc.audio = !headless && o.audio;
    Module* live = nullptr;
    mc.onMessage = [&](std::string_view message) {
        if (message == VantaOrMove::kEndMessage) state.ended = true;
        std::printf("[t=%.1fs] message: %s\n", state.now, escapeLine(message).c_str());
        std::fflush(stdout);
        // The run has ended by the time its end message goes out.
        if (!o.report.empty() && live) writeReportFile(o.report, live->report());
    };

    std::unique_ptr<engine::WindowView> window;
    if (!headless) {
        window = engine::WindowView::open("Peepster", o.width, o.height, false);
        if (!window) {
            std::fprintf(stderr, "peepster run: the window did not open, running headless\n");
            headless = true;
            mc.audio = false;
        }
    }
    auto module = Module::create(mc);
    if (!module) return 2;
    module->setDrawThreads(o.threads);
    live = module.get();
    // Written at once too, so that a path that cannot be written stops the run before it starts.
    if (!o.report.empty() && !writeReportFile(o.report, module->report())) return 2;
    if (window) module->setScreen(window->width(), window->height(), false);

    BotSwitch bots;
    if (o.bot || !o.botSkill.empty()) {
        registerAllBots(BotSkill::byName(o.botSkill, o.seed).value_or(BotSkill{}));
        module->engine().input().setSource(&bots);
    }
    if (config) module->sendConfig(*config);

    ScreenshotWriter shots(o.screenshots);
    bool guarded = false;
    const double seconds = headlessSeconds(o, config, guarded);
    int rc = headless ? runHeadless(o, seconds, guarded, *module, state, shots)
                      : runWindow(o, *module, *window, state, shots);
    if (!o.report.empty() && !writeReportFile(o.report, module->report())) rc = 2;
    module->engine().input().setSource(nullptr);
    live = nullptr;
    module.reset();
    window.reset();
    return rc;
}

}  // namespace peepster
