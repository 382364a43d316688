#pragma once
// The module's door to the host: takes the training configuration, starts the configured game
// scene, and at the end of a run tells the host and goes back to "Main".

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/time/call_registry.h"
#include "engine/time/tweens.h"
#include "frame/receive_local_data.h"

namespace engine {
class Text;
}

/// Scene data of VantaOrMove: what a copy of it keeps (see engine::Component).
struct VantaOrMoveData {
    /// Optional loading text widget (scene data); revealed as "加载中..." over and over.
    engine::Ref<engine::Text> LoadText;
};

/// The receiver component of the idle scene "Main". The first one ever created is made
/// persistent; later ones (each return to "Main" makes one) stay ordinary objects of their scene
/// but become the registered instance while it is loaded.
class VantaOrMove : public engine::ComponentWith<VantaOrMoveData, SceneSingleton<VantaOrMove>> {
public:
    /// The end message of a training run, sent to the host.
    static constexpr std::string_view kEndMessage = "剩余时间为0，游戏结束";
    /// The idle scene.
    static constexpr std::string_view kMainScene = "Main";
    /// What the loading text turns into, character by character.
    static constexpr std::string_view kLoadingText = "加载中...";

    VantaOrMove() = default;

    /// "ReceiveGameConfigMessage" (one text argument) is callable by name, which is how the
    /// host bridge delivers the host's call.
    static void registerCalls(engine::CallTable& table);

    /// The host's entry: logs the text, parses it into StaticDate, and with a SceneTime above 0
    /// sets StaticDate::time and loads SceneName, replacing the loaded scenes. A SceneTime of 0
    /// or less is logged ("游戏场景时小于零:<value>") and changes no scene. A SceneName that is
    /// not a scene of this build is logged ("场景不存在: <name>") and changes no scene either;
    /// StaticDate::time then already holds the new SceneTime.
    void ReceiveGameConfigMessage(std::string_view Json);

    /// Ends a training run: runs the TrainingEnd hooks (the game in progress settles what it
    /// keeps), sends `str` to the host, then loads "Main" asynchronously, replacing the loaded
    /// scenes. Static because it reads no object state: it must work through a
    /// registered instance whose object is already gone.
    static void MoveCommon(std::string_view str);

    /// The sample configuration of debug key 2: Flapwing for 110 s, raster 2
    /// "thebigsquare_blackandred" at speed 180.
    static ReceiveLocalData SampleConfig();

    /// Registers, makes the first one persistent, starts the loading text.
    void awake() override;
    /// Debug keys: 1 ends the run, 2 starts the sample run.
    void update() override;

private:
    engine::TweenHandle loadTween_;
};
