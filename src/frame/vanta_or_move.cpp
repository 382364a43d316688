#include "frame/vanta_or_move.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "frame/log_line.h"
#include "frame/static_date.h"
#include "frame/training_clock.h"
#include "frame/training_end.h"
#include "frame/training_report.h"
#include "resources/resource_manager.h"

namespace {

constexpr float kLoadTextSeconds = 3.f;

/// Byte offsets of the code points of `s` (plus s.size() at the end). Continuation bytes never
/// start a code point, so this also steps over broken sequences one byte at a time.
std::vector<size_t> codePointStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

/// A text turning from `from` into `to` at progress `p`: the first round(p * n) code points of
/// `to` (n its length), then what `from` has beyond that many code points. Once all of `to` is
/// shown nothing of `from` follows, so the end value is exactly `to` however long `from` was.
std::string revealText(const std::string& from, const std::string& to, float p) {
    const std::vector<size_t> toStarts = codePointStarts(to);
    const std::vector<size_t> fromStarts = codePointStarts(from);
    const size_t n = toStarts.size() - 1;
    const float clamped = std::fmin(std::fmax(p, 0.f), 1.f);
    const auto shown = static_cast<size_t>(std::lround(clamped * static_cast<float>(n)));
    if (shown >= n) return to;
    std::string out = to.substr(0, toStarts[shown]);
    if (shown < fromStarts.size() - 1) out += from.substr(fromStarts[shown]);
    return out;
}

}  // namespace

void VantaOrMove::registerCalls(engine::CallTable& table) {
    table.method("ReceiveGameConfigMessage", &VantaOrMove::ReceiveGameConfigMessage);
}

ReceiveLocalData VantaOrMove::SampleConfig() {
    ReceiveLocalData data;
    data.SceneTime = 110;
    data.SceneName = "Flapwing";
    data.RasterTypeID = 2;
    data.RasterName = "thebigsquare_blackandred";
    data.RasterSpeed = 180.f;
    return data;
}

void VantaOrMove::awake() {
    SceneSingleton<VantaOrMove>::awake();
    engine::Engine& engine = engine::Engine::current();
    // Only the very first receiver survives scene changes; each return to "Main" makes another
    // one that lives with that scene.
    if (engine.findObjectsOfType<VantaOrMove>().size() == 1) engine.dontDestroyOnLoad(gameObject());

    if (engine::Text* text = LoadText.get()) {
        loadTween_ = engine.tweens()
                         .custom(text->gameObject(), kLoadTextSeconds,
                                 [target = LoadText, from = text->text(), to = std::string(kLoadingText)](float p) {
                                     if (engine::Text* t = target.get()) t->setText(revealText(from, to, p));
                                 })
                         .setLoops(-1);
    }
}

void VantaOrMove::update() {
    const engine::Input& input = engine::Engine::current().input();
    if (input.keyDown(1)) MoveCommon(kEndMessage);
    if (input.keyDown(2)) ReceiveGameConfigMessage(SampleConfig().ToJson());
}

void VantaOrMove::ReceiveGameConfigMessage(std::string_view Json) {
    // Exactly as received, except control characters, which would break the log into lines.
    engine::log("原生传来配置参数:" + ControlsEscaped(Json));
    StaticDate::ReceiveLocalDataJson(Json);
    if (!StaticDate::receiveLocalData) return;  // logged by the parser; time stays 60
    const ReceiveLocalData& config = *StaticDate::receiveLocalData;
    if (config.SceneTime <= 0) {
        engine::log("游戏场景时小于零:" + std::to_string(config.SceneTime));
        return;
    }
    StaticDate::time = config.SceneTime;
    // A name this build lacks would only be refused by the scene loader; say so in our own
    // words and stay where we are. The countdown keeps the time just received.
    if (!engine::Engine::current().sceneRegistry().has(config.SceneName)) {
        engine::log("场景不存在: " + OneLogLine(config.SceneName));
        return;
    }
    TrainingReport::RunStarted(Json, config);
    TrainingClock::Restart();
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(config.SceneName, false);
}

void VantaOrMove::MoveCommon(std::string_view str) {
    engine::Engine& engine = engine::Engine::current();
    // The game in progress settles what it keeps (and says so in the report) while its scene
    // is still there, and before the host hears of the end.
    TrainingEnd::Run();
    // Before the message: a host that reads the report when it arrives finds the run ended.
    TrainingReport::RunEnded();
    // The host may not be listening; going back to "Main" must not depend on it.
    try {
        engine.host().sendToHost(str);
    } catch (const std::exception& e) {
        engine::log(std::string("end message not delivered: ") + e.what());
    }
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(kMainScene, false);
}
