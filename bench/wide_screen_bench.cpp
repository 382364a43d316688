// RotorAce on ever flatter screens: the time to lay the running scene out again for the new
// shape, to reload it at that shape and to destroy the module, and its resident memory, for
// views 1 pixel high and 1024 to 8192 (the largest side) wide. The backdrop grows with the
// width over the height; a size beyond the largest side is taken as it, so the last line also
// stands for any wider screen. "twice" is two configurations arriving in one frame: the first
// scene is built and unloaded before its first frame. Goal: every step linear in the width
// (twice the width, at most about twice the time), memory bounded.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "host/module.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double rssMiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

}  // namespace

int main() {
    engine::Log::setStderr(false);
    std::printf("%-14s %10s %10s %10s %10s %9s\n", "screen", "fit ms", "reload ms", "twice ms",
                "destroy ms", "RSS MiB");
    for (int width = 1024; width <= peepster::kMaxScreenSide * 2; width *= 2) {
        peepster::ModuleConfig config;
        config.logToStderr = false;
        auto module = peepster::Module::create(config);
        if (!module) return 1;
        module->sendConfig(R"({"SceneTime":120,"SceneName":"RotorAce"})");
        for (int i = 0; i < 30; ++i) module->step(1.0 / 30.0);
        auto t0 = Clock::now();
        module->setScreen(width, 1, false);
        module->step(1.0 / 30.0);
        const double fit = msSince(t0);
        t0 = Clock::now();
        module->sendConfig(R"({"SceneTime":120,"SceneName":"RotorAce"})");
        module->step(1.0 / 30.0);
        module->step(1.0 / 30.0);
        const double reload = msSince(t0);
        t0 = Clock::now();
        module->sendConfig(R"({"SceneTime":120,"SceneName":"RotorAce"})");
        module->sendConfig(R"({"SceneTime":120,"SceneName":"RotorAce"})");
        module->step(1.0 / 30.0);
        module->step(1.0 / 30.0);
        const double twice = msSince(t0);
        const double rss = rssMiB();
        t0 = Clock::now();
        module.reset();
        const double destroy = msSince(t0);
        std::printf("%7d x 1 %s %10.2f %10.2f %10.2f %10.2f %9.1f\n", width,
                    width > peepster::kMaxScreenSide ? "*" : " ", fit, reload, twice, destroy, rss);
    }
    std::printf("(* taken as %d x 1)\n", peepster::kMaxScreenSide);
    return 0;
}
