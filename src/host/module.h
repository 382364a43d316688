#pragma once
// The module a host embeds: one engine with every scene of the build, the idle scene "Main"
// loading from the start, and the process-wide state put back between modules. The C interface
// (include/peepster/peepster.h) and the `peepster` program are thin layers over this class.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "host/training_state.h"

namespace engine {
class RenderTarget;
class BufferView;
}  // namespace engine

namespace peepster {

/// Set-up of a Module (the C ABI's peepster_config in C++ terms).
struct ModuleConfig {
    /// Asset folder; empty for the build's.
    std::filesystem::path assetRoot;
    /// Settings file; empty keeps settings in memory.
    std::filesystem::path settingsPath;
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    uint64_t seed = 1;
    /// Sound through the audio device; false runs the silent backend.
    bool audio = false;
    /// Log lines also go to stderr.
    bool logToStderr = true;
    /// Messages to the host (main thread, during step()).
    std::function<void(std::string_view message)> onMessage;
    /// Log lines (any logging thread).
    std::function<void(std::string_view line)> onLog;
    /// The training state, after each step in which its revision went up (main thread, at the
    /// end of step()).
    std::function<void(const TrainingState& state)> onState;
};

/// The longest side of the view, in pixels: a larger screen size is taken as this much, and a
/// host buffer with a longer side is refused. It bounds the layout work of every scene (a
/// scene's backdrop and stands grow with the view's width over its height).
inline constexpr int kMaxScreenSide = 8192;

/// The scene object that receives the host's calls unless a call names another.
inline constexpr std::string_view kHostObject = "GameRoot";
/// The host's entry for a training configuration.
inline constexpr std::string_view kConfigMethod = "ReceiveGameConfigMessage";

/// One module. At most one lives per process (the design keeps run state process-wide).
class Module {
public:
    /// Makes the module and requests "Main" (up after the first step). Null, with a log line,
    /// when a module already lives, the asset folder does not exist or holds none of the
    /// module's assets, or the engine cannot start.
    static std::unique_ptr<Module> create(ModuleConfig config);
    /// True while a Module lives in this process.
    static bool alive();

    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    engine::Engine& engine() { return *engine_; }

    /// Queues a host call for the next frame (any thread). An empty object means "GameRoot".
    /// False, with a log line, for a call over engine::kMaxJsonMessage bytes (object, method and
    /// argument together) or when the calls queued since the last frame fill the bridge.
    bool hostCall(std::string_view object, std::string_view method, std::string_view arg);
    /// Queues the training configuration: "GameRoot"."ReceiveGameConfigMessage"(json).
    void sendConfig(std::string_view json) { hostCall(kHostObject, kConfigMethod, json); }

    /// One frame of `seconds` real time.
    void step(double seconds);
    /// Makes `target` (not owned; null to detach) the view that every step draws into.
    void attachView(engine::RenderTarget* target);
    /// Draws the current frame into `target` now (its size becomes the screen size if it
    /// differs), leaving the attached view as it was.
    void renderTo(engine::RenderTarget& target);
    /// Draws into a host RGBA buffer (`pitch` 0: width * 4; any pitch of at least that works).
    /// False for bad arguments, a row shorter than width * 4 bytes, a side over kMaxScreenSide,
    /// or a buffer of 2 GiB or more (pitch * height).
    bool renderInto(uint8_t* rgba, int width, int height, int pitch);

    /// Lets up to `threads` threads draw each frame's rows (1: the calling thread alone, the
    /// default); the pixels are the same for any number. Values are clamped to 1..64.
    void setDrawThreads(int threads);

    /// The training report of the current (or last) run as JSON (see TrainingReport).
    std::string report() const;

    /// The training run's state now, with the revision of the last step.
    TrainingState state() const;

    /// Name of the active scene, "" before the first one is up.
    std::string activeScene() const { return engine_->activeSceneName(); }
    void setScreen(int width, int height, bool fullScreen);
    /// The view height in pixels as of the last frame or screen change; safe from any thread
    /// (the C interface turns top-left pointer coordinates with it).
    int viewHeight() const { return viewHeight_.load(std::memory_order_relaxed); }

private:
    explicit Module(ModuleConfig config);

    ModuleConfig config_;
    // Memory put by at creation and given back first thing at destruction: taking a scene
    // apart allocates a little (handles, log lines), and a destructor cannot fail, so a module
    // whose last step ran out of memory (the failure caught) must still find some.
    std::unique_ptr<char[]> teardownReserve_;
    std::unique_ptr<engine::Engine> engine_;
    engine::RenderTarget* view_ = nullptr;
    std::atomic<int> viewHeight_{0};
    TrainingStateWatch watch_;
    // The host's buffer, wrapped once and kept while the host passes the same one.
    std::unique_ptr<engine::BufferView> hostBuffer_;
    uint8_t* hostPixels_ = nullptr;
    int hostPitch_ = 0;
};

/// Puts every piece of process-wide state back to its first value: the training run, the HUD's
/// IsMain flag, the scene singleton slots, the event table, the resource manager and the bots.
/// Module does this around each life; tests that run engines of their own may call it too.
void resetProcessState();

}  // namespace peepster
