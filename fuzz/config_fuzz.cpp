// Feeds arbitrary bytes to the host's entry, VantaOrMove::ReceiveGameConfigMessage, the way the
// host bridge delivers them, and lets a raster background start on whatever was accepted. One
// headless engine is kept across inputs (making one per input would fuzz the engine's start-up
// instead); each input ends back in "Main". Besides the sanitizers, every input is held to the
// rules of a run: what the parser refuses changes nothing, an accepted configuration is the run
// in force, the run ends in "Main", and the log has only the lines the rules name.

#include "config_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/singleton.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "frame/background_running.h"
#include "frame/game_entry.h"
#include "frame/receive_local_data.h"
#include "frame/scenes/game_frame.h"
#include "frame/static_date.h"
#include "frame/training_report.h"
#include "frame/vanta_or_move.h"
#include "resources/resource_manager.h"

namespace {

void buildMain(engine::Scene& scene) {
    scene.createObject("GameRoot").addComponent<VantaOrMove>();
}

// The raster part of a game scene, as the frame lays it out, handed the run's configuration as
// every game's scene is.
void buildRaster(engine::Scene& scene, const SceneConfig& config) {
    scenes::buildRasterBackground(scene, config);
}

engine::Engine& fuzzEngine() {
    static std::unique_ptr<engine::Engine> e = [] {
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.assetRoot = PEEPSTER_FUZZ_ASSET_DIR;
        auto made = std::make_unique<engine::Engine>(config);
        made->setRenderingEnabled(false);
        made->sceneRegistry().add("Main", buildMain);
        made->sceneRegistry().add("Raster", peepster::builderWithRunConfig(buildRaster));
        made->loadSceneAsync("Main", false);
        made->step(0.02);
        return made;
    }();
    return *e;
}

// Every line the log may get from one input: the received text, and what refuses or corrects
// it. Anything else (an exception, a scene that failed to build, a file that could not be read)
// breaks the rules.
constexpr std::string_view kReceived = "原生传来配置参数:";
constexpr std::string_view kParseFailed = "配置解析失败: ";
constexpr std::string_view kTimeBelowZero = "游戏场景时小于零:";
constexpr std::string_view kNoSuchScene = "场景不存在: ";
constexpr std::string_view kRasterType = "游戏背景光栅数据出错，请检查！";
constexpr std::string_view kRasterSpeed = "游戏背景光栅速度出错，请检查！";
constexpr std::string_view kPathRejected = "resource path rejected: ";

bool startsWith(const std::string& line, std::string_view prefix) {
    return line.rfind(prefix, 0) == 0;
}

int countStarting(const std::vector<std::string>& lines, std::string_view prefix) {
    int n = 0;
    for (const std::string& l : lines) n += startsWith(l, prefix);
    return n;
}

struct Checks {
    std::vector<std::string> broken;
    void expect(bool ok, std::string what) {
        if (!ok) broken.push_back(std::move(what));
    }
};

}  // namespace

namespace config_fuzz {

std::vector<std::string> RunOne(std::string_view text) {
    engine::Engine& e = fuzzEngine();
    Checks c;
    const std::string reportBefore = TrainingReport::ToJson();
    const size_t sentBefore = e.host().sent().size();
    // What the parser makes of the text decides what the run must be.
    const std::optional<ReceiveLocalData> parsed = ReceiveLocalData::FromJson(text);
    const bool known = parsed && e.sceneRegistry().has(parsed->SceneName);
    const bool accepted = parsed && parsed->SceneTime > 0 && known;

    engine::Log::startCapture();
    e.host().post({"GameRoot", "ReceiveGameConfigMessage", std::string(text)});
    // Delivery, then the load (if any) and the raster's first frame, then one frame of motion.
    for (int i = 0; i < 3; ++i) e.step(0.1);
    const std::vector<std::string> log = engine::Log::captured();

    c.expect(!log.empty() && startsWith(log.front(), kReceived) &&
                 countStarting(log, kReceived) == 1,
             "the received text is not the first and only one of its log lines");
    for (const std::string& line : log) {
        c.expect(line.find_first_of("\n\r") == std::string::npos, "a log line breaks: " + line);
        c.expect(startsWith(line, kReceived) || startsWith(line, kParseFailed) ||
                     startsWith(line, kTimeBelowZero) || startsWith(line, kNoSuchScene) ||
                     line == kRasterType || line == kRasterSpeed || startsWith(line, kPathRejected),
                 "a log line no rule names: " + line);
    }
    c.expect(countStarting(log, kParseFailed) == (parsed ? 0 : 1), "parse failure logged wrongly");
    c.expect(StaticDate::receiveLocalData == parsed, "the record in force is not the parsed one");

    if (!accepted) {
        // Refused: the module stays where it is, and no run starts.
        c.expect(e.activeSceneName() == "Main", "left Main for a refused configuration");
        c.expect(TrainingReport::ToJson() == reportBefore, "a refused configuration changed the report");
        const bool timeKept = parsed && parsed->SceneTime > 0;
        c.expect(StaticDate::time == (timeKept ? parsed->SceneTime : 60), "time after a refusal");
        if (parsed && parsed->SceneTime <= 0)
            c.expect(countStarting(log, std::string(kTimeBelowZero) +
                                             std::to_string(parsed->SceneTime)) == 1,
                     "no log line for the training time");
        if (parsed && parsed->SceneTime > 0)
            c.expect(countStarting(log, kNoSuchScene) == 1, "no log line for the unknown scene");
    } else {
        // Accepted: the run in force is the configuration, in its scene.
        c.expect(e.activeSceneName() == parsed->SceneName, "the configured scene is not up");
        c.expect(StaticDate::time == parsed->SceneTime, "time is not the configured time");
        c.expect(TrainingReport::HasRun() && !TrainingReport::Ended(), "no run in progress");
        const nlohmann::json report = nlohmann::json::parse(TrainingReport::ToJson(), nullptr, false);
        c.expect(report.is_object() && report["configuration"]["received"] == std::string(text) &&
                     report["configuredSeconds"] == parsed->SceneTime,
                 "the report does not hold the configuration received");
        if (parsed->SceneName == "Raster") {
            const BackgroundRunning* raster = e.findObjectOfType<BackgroundRunning>();
            c.expect(raster != nullptr, "no raster background");
            if (raster) {
                const bool typeOk = parsed->RasterTypeID >= 0 && parsed->RasterTypeID <= 5;
                const float speed = parsed->RasterSpeed;
                const bool speedOk = speed >= 0.f && speed <= 400.f;
                const int type = typeOk ? parsed->RasterTypeID : 0;
                c.expect(raster->gType == static_cast<BGType>(type + 1), "raster motion in force");
                c.expect(raster->BGSpeed == (speedOk ? speed : 150.f) + 200.f,
                         "raster speed in force");
                c.expect((countStarting(log, kRasterType) == 1) == !typeOk, "raster motion log");
                c.expect((countStarting(log, kRasterSpeed) == 1) == !speedOk, "raster speed log");
            }
        }
    }

    // The end of the run (an accepted one, or whatever else left Main) brings the module back.
    engine::Log::startCapture();
    const bool ending = accepted || e.activeSceneName() != "Main";
    if (ending) {
        VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
        e.step(0.02);
        e.step(0.02);
    }
    c.expect(e.activeSceneName() == "Main", "not back in Main after the run's end");
    const std::vector<std::string>& sent = e.host().sent();
    c.expect(sent.size() == sentBefore + (ending ? 1u : 0u) &&
                 (!ending || sent.back() == VantaOrMove::kEndMessage),
             "the host got other messages than the one end message");
    if (accepted) c.expect(TrainingReport::Ended(), "the report's run did not end");
    for (const std::string& line : engine::Log::stopCapture())
        c.expect(false, "a log line at the run's end: " + line);

    // Host text names the pictures: keep the caches from growing with every input.
    Singleton<ResourceManager>::GetInstance().clearResourecrsUnl();
    e.render().sprites().clear();
    return c.broken;
}

}  // namespace config_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> broken =
        config_fuzz::RunOne(std::string_view(reinterpret_cast<const char*>(data), size));
    if (broken.empty()) return 0;
    for (const std::string& b : broken) std::fprintf(stderr, "config_fuzz: %s\n", b.c_str());
    std::abort();
}
