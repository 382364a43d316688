#include "host/module.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/core/singleton.h"
#include "engine/platform/json_limits.h"
#include "engine/platform/log.h"
#include "engine/render/draw_threads.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "frame/event_center.h"
#include "frame/game_end_notice.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "frame/tip_perfab_manager.h"
#include "frame/training_clock.h"
#include "frame/training_end.h"
#include "frame/training_report.h"
#include "frame/vanta_or_move.h"
#include "games/rotorace/rotorace_upgrade_levels.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "resources/resource_manager.h"
#include "resources/template_library.h"

namespace peepster {
namespace {

// Main thread only, like everything but host calls and input.
bool moduleAlive = false;

// The folders the module's assets live in; a folder with none of them is not an asset folder.
constexpr std::array<const char*, 6> kAssetFolders = {
    "BackgroundPicture", "BackgroundMusic", "UI", "Sounds", "Flapwing", "Skyhop"};

/// Why `root` cannot be the module's asset folder, or "" when it can.
std::string assetFolderProblem(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return "the asset folder '" + root.string() + "' does not exist or is not a folder";
    for (const char* folder : kAssetFolders)
        if (std::filesystem::is_directory(root / folder, ec)) return {};
    return "the asset folder '" + root.string() + "' holds none of the module's assets";
}

}  // namespace

void resetProcessState() {
    StaticDate::Reset();
    TrainingReport::Clear();
    TrainingClock::Reset();
    TrainingEnd::Clear();
    Helicopter_UpgradeLevels::Clear();
    Pano_GameBase::IsMain = true;
    SceneSingleton<VantaOrMove>::SetInstance(nullptr);
    SceneSingleton<TipPerfabManager>::SetInstance(nullptr);
    SceneSingleton<GameEndNotice>::SetInstance(nullptr);
    // The games' own scene singletons keep handles that read none once their engine is gone;
    // they are set again by the next scene that has one.
    EventCenter::Clear();
    ResourceManager::Release();
    TemplateLibrary::Clear();
    resetBots();
}

bool Module::alive() {
    return moduleAlive;
}

std::unique_ptr<Module> Module::create(ModuleConfig config) {
    if (moduleAlive) {
        engine::log(
            "peepster: a module already lives in this process; destroy it before creating another");
        return nullptr;
    }
    if (engine::Engine::currentOrNull()) {
        engine::log("peepster: an engine already runs in this process; the module cannot start");
        return nullptr;
    }
    // The host learns why through its own log, as it will once the module lives.
    auto refuse = [&config](const std::string& why) -> std::unique_ptr<Module> {
        engine::Log::setStderr(config.logToStderr);
        engine::Log::setHostSink(config.onLog ? engine::Log::Sink(config.onLog)
                                              : engine::Log::Sink());
        engine::log("peepster: " + why);
        engine::Log::setHostSink({});
        engine::Log::setStderr(true);
        return nullptr;
    };
    // Without its assets the module would start and draw grey boxes without a word.
    const std::filesystem::path root = config.assetRoot.empty()
                                           ? std::filesystem::path(engine::EngineConfig{}.assetRoot)
                                           : config.assetRoot;
    if (const std::string problem = assetFolderProblem(root); !problem.empty())
        return refuse(problem + "; the module does not start");
    try {
        return std::unique_ptr<Module>(new Module(std::move(config)));
    } catch (const std::exception& e) {
        return refuse(std::string("the module did not start: ") + e.what());
    }
}

namespace {
constexpr size_t kTeardownReserve = size_t{4} << 20;
}  // namespace

Module::Module(ModuleConfig config)
    : config_(std::move(config)), teardownReserve_(new char[kTeardownReserve]) {
    // Touched, so that the pages are really there to give back.
    std::memset(teardownReserve_.get(), 0, kTeardownReserve);
    resetProcessState();
    engine::Log::setStderr(config_.logToStderr);
    engine::Log::setHostSink(config_.onLog ? engine::Log::Sink(config_.onLog)
                                           : engine::Log::Sink());

    engine::EngineConfig ec;
    if (!config_.assetRoot.empty()) ec.assetRoot = config_.assetRoot;
    ec.settingsPath = config_.settingsPath;
    ec.screenWidth = std::clamp(config_.width, 1, kMaxScreenSide);
    ec.screenHeight = std::clamp(config_.height, 1, kMaxScreenSide);
    ec.fullScreen = config_.fullScreen;
    ec.seed = config_.seed;
    ec.silentAudio = !config_.audio;
    try {
        engine_ = std::make_unique<engine::Engine>(ec);
    } catch (...) {
        engine::Log::setHostSink({});
        engine::Log::setStderr(true);
        throw;
    }
    moduleAlive = true;
    viewHeight_ = engine_->screenHeight();
    // Drawing happens only into a view: the attached one each frame, or on request.
    engine_->setRenderingEnabled(false);
    if (config_.onMessage) engine_->host().setMessageSink(config_.onMessage);
    peepster::registerAllScenes(engine_->sceneRegistry());
    peepster::registerAllSettingsRules(engine_->settings());
    engine_->loadSceneAsync(VantaOrMove::kMainScene, false);
}

Module::~Module() {
    teardownReserve_.reset();
    // The drawing threads go with the module; the next one starts with one.
    engine::detail::setDrawThreads(1);
    engine_->input().setSource(nullptr);
    engine_->render().attachTarget(nullptr);
    // The caches hold pictures and clips of this engine: let them go while it still runs.
    ResourceManager::Release();
    hostBuffer_.reset();
    engine_.reset();
    resetProcessState();
    engine::Log::setHostSink({});
    engine::Log::setStderr(true);
    moduleAlive = false;
}

bool Module::hostCall(std::string_view object, std::string_view method, std::string_view arg) {
    const size_t bytes = object.size() + method.size() + arg.size();
    if (bytes > engine::kMaxJsonMessage) {
        engine::log("peepster: host call refused: " + std::to_string(bytes) +
                    " bytes, longer than " + std::to_string(engine::kMaxJsonMessage));
        return false;
    }
    if (!engine_->host().post({std::string(object.empty() ? kHostObject : object),
                               std::string(method), std::string(arg)})) {
        engine::log("peepster: host call refused: the calls queued since the last frame hold " +
                    std::to_string(engine::HostBridge::kMaxQueuedBytes) + " bytes");
        return false;
    }
    return true;
}

void Module::step(double seconds) {
    engine_->step(seconds);
    // A window may have changed the screen during the frame.
    viewHeight_ = engine_->screenHeight();
    if (watch_.update(*engine_) && config_.onState) config_.onState(state());
}

TrainingState Module::state() const {
    TrainingState s = ReadTrainingState(*engine_);
    s.revision = watch_.revision();
    return s;
}

void Module::setScreen(int width, int height, bool fullScreen) {
    // Every scene lays itself out for the screen; a bounded side bounds that work.
    engine_->setScreen(std::clamp(width, 1, kMaxScreenSide), std::clamp(height, 1, kMaxScreenSide),
                       fullScreen);
    viewHeight_ = engine_->screenHeight();
}

void Module::attachView(engine::RenderTarget* target) {
    view_ = target;
    engine_->render().attachTarget(target);
    engine_->setRenderingEnabled(target != nullptr);
}

void Module::renderTo(engine::RenderTarget& target) {
    if (target.width() != engine_->screenWidth() || target.height() != engine_->screenHeight())
        setScreen(target.width(), target.height(), engine_->fullScreen());
    engine::RenderSystem& render = engine_->render();
    engine::RenderTarget* previous = render.target();
    // What the host (or a screenshot) gets is opaque: drawn so, no pass afterwards.
    if (dynamic_cast<engine::BufferView*>(&target)) target.setOpaqueFrames(true);
    render.attachTarget(&target);
    render.render();
    render.attachTarget(previous);
}

bool Module::renderInto(uint8_t* rgba, int width, int height, int pitch) {
    if (!rgba || width < 1 || height < 1 || pitch < 0) return false;
    // Sizes are counted in 64 bits: width * 4 and pitch * height overflow an int long before
    // they overflow that, and a buffer the renderer cannot address is refused.
    const int64_t rowBytes = int64_t{width} * 4;
    if (rowBytes > INT_MAX) return false;
    if (pitch == 0) pitch = static_cast<int>(rowBytes);
    if (pitch < rowBytes) return false;
    if (int64_t{pitch} * height > INT_MAX) return false;
    if (width > kMaxScreenSide || height > kMaxScreenSide) {
        engine::log("peepster: render refused: " + std::to_string(width) + "x" +
                    std::to_string(height) + " is beyond the largest view side, " +
                    std::to_string(kMaxScreenSide));
        return false;
    }
    // The renderer draws whole aligned pixels: a buffer whose rows it cannot address that way
    // (an odd pitch, an unaligned start) gets a copy of a frame drawn into one of its own.
    const bool direct = pitch % 4 == 0 && reinterpret_cast<uintptr_t>(rgba) % 4 == 0;
    uint8_t* into = direct ? rgba : nullptr;
    const int intoPitch = direct ? pitch : static_cast<int>(rowBytes);
    if (!hostBuffer_ || hostPixels_ != into || hostPitch_ != intoPitch ||
        hostBuffer_->width() != width || hostBuffer_->height() != height) {
        hostBuffer_.reset();
        hostBuffer_ = std::make_unique<engine::BufferView>(width, height, into, intoPitch);
        hostPixels_ = into;
        hostPitch_ = intoPitch;
    }
    renderTo(*hostBuffer_);
    if (!direct) {
        const uint8_t* from = hostBuffer_->pixels();
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        from + static_cast<size_t>(y) * static_cast<size_t>(hostBuffer_->pitch()),
                        static_cast<size_t>(rowBytes));
    }
    return true;
}

void Module::setDrawThreads(int threads) {
    engine::detail::setDrawThreads(threads);
}

std::string Module::report() const {
    return TrainingReport::ToJson();
}

}  // namespace peepster
