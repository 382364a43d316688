// Start-up time and resident memory of the module, headless, drawing into a 1280 x 720 BufferView.
//  (a) Time from Module::create to the first rendered frame of "Main" (view made, first step
//      drawn): cold, i.e. first in a fresh process (the program runs itself once per sample), and
//      warm (create, destroy, create again in one process). Goal: under 9 ms.
//  (b) VmRSS and VmHWM (/proc/self/status) after a simulated minute (3600 frames of 1/60 s, each
//      one drawn) of every registered scene, each in a fresh process so that figures do not add
//      up; game scenes get their bot when the bot registry has one, else the start button is
//      pressed through the input layer. Goal: under 27 MiB.
// Usage: startup_memory_bench [--cold-once | --minute SCENE [RASTER_TYPE RASTER_NAME]]
// (the two options are what the program runs its children with).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "engine/ui/rect_transform.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kMinuteFrames = 3600;
constexpr int kColdSamples = 7;
constexpr int kWarmSamples = 30;
constexpr double kStartGoalMs = 9.0;
constexpr double kMemoryGoalMiB = 27.0;
// More than the minute, so that the run is still in its scene when the minute is over.
constexpr int kSceneTime = 120;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// A "Vm...:" figure of /proc/self/status in MiB, or -1.
double statusMiB(const char* key) {
    std::ifstream in("/proc/self/status");
    const size_t n = std::strlen(key);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::strtod(line.c_str() + n + 1, nullptr) / 1024.0;
    return -1.0;
}

/// malloc'ed bytes in use, the large blocks that malloc maps on their own included (pixel buffers).
double heapInUseMiB() {
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

peepster::ModuleConfig moduleConfig() {
    peepster::ModuleConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.logToStderr = false;
    return config;
}

// --- (a) start-up ------------------------------------------------------------------------------

struct Startup {
    bool ok = false;
    double createMs = 0.0;  // Module::create
    double viewMs = 0.0;    // BufferView made and attached
    double frameMs = 0.0;   // the first step, which brings "Main" up and draws it
    double totalMs = 0.0;
    double destroyMs = 0.0;
};

/// Create, first frame of "Main" into a fresh view, destroy.
Startup startOnce() {
    Startup s;
    const Clock::time_point t0 = Clock::now();
    std::unique_ptr<peepster::Module> module = peepster::Module::create(moduleConfig());
    if (!module) return s;
    s.createMs = msSince(t0);
    Clock::time_point t = Clock::now();
    auto view = std::make_unique<engine::BufferView>(kWidth, kHeight);
    module->attachView(view.get());
    s.viewMs = msSince(t);
    t = Clock::now();
    module->step(kFrameTime);
    s.frameMs = msSince(t);
    s.totalMs = msSince(t0);
    const engine::RenderSystem::Stats drawn = module->engine().render().lastFrameStats();
    s.ok = module->activeScene() == "Main" && drawn.images + drawn.texts > 0;
    t = Clock::now();
    module->attachView(nullptr);
    view.reset();
    module.reset();
    s.destroyMs = msSince(t);
    return s;
}

void printStartup(const Startup& s) {
    std::printf("%d %.4f %.4f %.4f %.4f %.4f\n", s.ok ? 1 : 0, s.createMs, s.viewMs, s.frameMs,
                s.totalMs, s.destroyMs);
}

bool parseStartup(const std::string& line, Startup& s) {
    int ok = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &ok, &s.createMs, &s.viewMs, &s.frameMs,
                    &s.totalMs, &s.destroyMs) != 6)
        return false;
    s.ok = ok != 0;
    return true;
}

// --- (b) a minute of one scene -----------------------------------------------------------------

struct Minute {
    bool ok = false;
    std::string why;
    double rssBefore = 0.0;  // the process before any module
    double rssLoaded = 0.0;  // the scene's first frame
    double rssEnd = 0.0;
    double hwmEnd = 0.0;
    double heapEnd = 0.0;
    std::string driver;  // "bot", "start pressed" or "idle"
    std::string endScene;
};

Minute runMinute(const std::string& scene, int rasterType, const std::string& rasterName) {
    Minute m;
    m.rssBefore = statusMiB("VmRSS");
    peepster::registerAllBots();
    std::unique_ptr<peepster::Module> module = peepster::Module::create(moduleConfig());
    if (!module) {
        m.why = "module did not start";
        return m;
    }
    engine::Engine& e = module->engine();
    engine::BufferView view(kWidth, kHeight);
    module->attachView(&view);
    module->step(kFrameTime);
    int frames = 1;
    if (scene != "Main") {
        module->sendConfig(R"({"SceneTime":)" + std::to_string(kSceneTime) + R"(,"SceneName":")" +
                           scene + R"(","RasterTypeID":)" + std::to_string(rasterType) +
                           R"(,"RasterName":")" + rasterName + R"(","RasterSpeed":180})");
        for (int i = 0; i < 10 && module->activeScene() != scene; ++i, ++frames)
            module->step(kFrameTime);
    }
    if (module->activeScene() != scene) {
        m.why = "scene did not come up (active: \"" + module->activeScene() + "\")";
        return m;
    }
    m.rssLoaded = statusMiB("VmRSS");

    peepster::BotSwitch bots;
    m.driver = "idle";
    if (peepster::botForScene(scene)) {
        e.input().setSource(&bots);
        m.driver = "bot";
    } else if (engine::GameObject* start = e.findByName("Button_StartGame")) {
        // A player's tap on the start button, held for one frame.
        auto* rect = start->getComponent<engine::RectTransform>();
        const engine::Vec2 at = rect ? rect->screenRect().center() : engine::Vec2{};
        e.input().queuePointerDown(at);
        module->step(kFrameTime);
        e.input().queuePointerUp(at);
        module->step(kFrameTime);
        frames += 2;
        m.driver = "start pressed";
    }
    for (; frames < kMinuteFrames; ++frames) module->step(kFrameTime);

    m.rssEnd = statusMiB("VmRSS");
    m.hwmEnd = statusMiB("VmHWM");
    m.heapEnd = heapInUseMiB();
    m.endScene = module->activeScene();
    m.ok = true;
    e.input().setSource(nullptr);
    module->attachView(nullptr);
    return m;
}

// --- the parent --------------------------------------------------------------------------------

std::string selfPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

/// Starts this program with `args`; its standard output is read later through the handle.
FILE* spawnSelf(const std::string& args) {
    const std::string command = "'" + selfPath() + "' " + args;
    return popen(command.c_str(), "r");
}

std::string readAll(FILE* f) {
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    pclose(f);
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double best(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void reportStartup(const char* what, const std::vector<Startup>& samples) {
    std::vector<double> create, view, frame, total, destroy;
    int failed = 0;
    for (const Startup& s : samples) {
        if (!s.ok) ++failed;
        create.push_back(s.createMs);
        view.push_back(s.viewMs);
        frame.push_back(s.frameMs);
        total.push_back(s.totalMs);
        destroy.push_back(s.destroyMs);
    }
    std::printf("%-28s %3zu %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f  %s%s\n", what, samples.size(),
                median(create), median(view), median(frame), median(total), best(total),
                median(destroy), median(total) < kStartGoalMs ? "yes" : "NO",
                failed ? (" (" + std::to_string(failed) + " without a drawn Main)").c_str() : "");
}

int parent() {
    std::printf(
        "startup: Module::create to the first drawn frame of \"Main\", %dx%d BufferView, "
        "headless\n",
        kWidth, kHeight);

    // Cold: each sample is the first module of a fresh process.
    std::vector<Startup> cold;
    for (int i = 0; i < kColdSamples; ++i) {
        FILE* child = spawnSelf("--cold-once");
        Startup s;
        if (child && parseStartup(readAll(child), s)) cold.push_back(s);
    }
    // Warm: the first module of this process is cold too; then create-destroy-create.
    std::vector<Startup> firstHere{startOnce()};
    std::vector<Startup> warm;
    for (int i = 0; i < kWarmSamples; ++i) warm.push_back(startOnce());

    std::printf("%-28s %3s %9s %9s %9s %9s %9s %9s  %s\n", "ms (median unless 'best')", "n",
                "create", "view", "1st frame", "total", "best", "destroy", "under 9 ms");
    reportStartup("cold (fresh process)", cold);
    reportStartup("cold (this process, once)", firstHere);
    reportStartup("warm (create-destroy-create)", warm);

    // The scenes of the build and the bots of the registry.
    std::vector<std::string> scenes;
    {
        peepster::registerAllBots();
        std::unique_ptr<peepster::Module> module = peepster::Module::create(moduleConfig());
        if (module) scenes = module->engine().sceneRegistry().names();
    }
    // "Main" first; the raster preview once more with the turning spiral (a larger picture).
    std::sort(scenes.begin(), scenes.end(), [](const std::string& a, const std::string& b) {
        return (a == "Main") != (b == "Main") ? a == "Main" : a < b;
    });
    struct Run {
        std::string scene;
        int rasterType;
        std::string rasterName;
        FILE* child = nullptr;
    };
    std::vector<Run> runs;
    for (const std::string& s : scenes) {
        runs.push_back({s, 2, "thebigsquare_blackandred"});
        if (s == "RasterPreview") runs.push_back({s, 4, "spiral_blackandwhite"});
    }
    // The children run side by side; each one's memory is its own.
    for (Run& r : runs)
        r.child = spawnSelf("--minute " + r.scene + " " + std::to_string(r.rasterType) + " " +
                            r.rasterName);

    std::printf(
        "\nmemory: after %d frames of 1/60 s drawn into the view, one fresh process per scene "
        "(MiB)\n",
        kMinuteFrames);
    std::printf("%-15s %-26s %-14s %8s %8s %8s %8s %8s  %-12s %s\n", "scene", "raster", "input",
                "before", "loaded", "VmRSS", "VmHWM", "heap", "under 27 MiB", "scene at end");
    const std::vector<std::string> botList = peepster::botScenes();
    for (Run& r : runs) {
        const std::string out = r.child ? readAll(r.child) : std::string();
        // "Main" shows no raster.
        const std::string raster =
            r.scene == "Main" ? "-" : std::to_string(r.rasterType) + " " + r.rasterName;
        Minute m;
        char driver[32] = {}, endScene[64] = {};
        int ok = 0;
        if (std::sscanf(out.c_str(), "%d %lf %lf %lf %lf %lf %31[^|]|%63s", &ok, &m.rssBefore,
                        &m.rssLoaded, &m.rssEnd, &m.hwmEnd, &m.heapEnd, driver, endScene) < 7 ||
            !ok) {
            std::printf("%-15s %-26s not measured: %s\n", r.scene.c_str(), raster.c_str(),
                        out.empty() ? "the child gave no figures" : out.c_str());
            continue;
        }
        const bool under = m.rssEnd < kMemoryGoalMiB && m.hwmEnd < kMemoryGoalMiB;
        std::printf("%-15s %-26s %-14s %8.2f %8.2f %8.2f %8.2f %8.2f  %-12s %s\n", r.scene.c_str(),
                    raster.c_str(), driver, m.rssBefore, m.rssLoaded, m.rssEnd, m.hwmEnd, m.heapEnd,
                    under ? "yes" : "NO", endScene);
    }
    std::printf("bots in the registry:");
    for (const std::string& b : botList) std::printf(" %s", b.c_str());
    std::printf("%s\n", botList.empty() ? " none" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Headless whatever the caller's environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::setStderr(false);
    if (argc >= 2 && std::strcmp(argv[1], "--cold-once") == 0) {
        printStartup(startOnce());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--minute") == 0) {
        const int rasterType = argc >= 4 ? std::atoi(argv[3]) : 2;
        const std::string rasterName = argc >= 5 ? argv[4] : "thebigsquare_blackandred";
        const Minute m = runMinute(argv[2], rasterType, rasterName);
        if (!m.ok) {
            std::printf("0 %s\n", m.why.c_str());
            return 1;
        }
        std::printf("1 %.3f %.3f %.3f %.3f %.3f %s|%s\n", m.rssBefore, m.rssLoaded, m.rssEnd,
                    m.hwmEnd, m.heapEnd, m.driver.c_str(), m.endScene.c_str());
        return 0;
    }
    return parent();
}
