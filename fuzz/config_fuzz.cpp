// Feeds arbitrary bytes to the host's entry, VantaOrMove::ReceiveGameConfigMessage, the way the
// host bridge delivers them, and lets a raster background start on whatever was accepted. One
// headless engine is kept across inputs (making one per input would fuzz the engine's start-up
// instead); each input ends back in "Main".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/singleton.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/background_running.h"
#include "frame/static_date.h"
#include "frame/vanta_or_move.h"
#include "resources/resource_manager.h"

namespace {

engine::GameObject& stretched(engine::GameObject& parent, std::string name) {
    engine::GameObject& o = parent.createChild(std::move(name));
    o.addComponent<engine::RectTransform>().setAnchors({0.f, 0.f}, {1.f, 1.f});
    return o;
}

void buildMain(engine::Scene& scene) {
    scene.createObject("GameRoot").addComponent<VantaOrMove>();
}

// The raster part of a game scene, as the frame lays it out.
void buildRaster(engine::Scene& scene) {
    engine::GameObject& canvas = scene.createObject("Canvas_BG");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    engine::GameObject& bg = stretched(canvas, "BG");
    bg.addComponent<engine::Image>().type = engine::Image::Type::Tiled;
    stretched(bg, "Spiral").addComponent<engine::Image>();
    bg.addComponent<BackgroundRunning>();
}

engine::Engine& fuzzEngine() {
    static std::unique_ptr<engine::Engine> e = [] {
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.assetRoot = PEEPSTER_FUZZ_ASSET_DIR;
        auto made = std::make_unique<engine::Engine>(config);
        made->setRenderingEnabled(false);
        made->sceneRegistry().add("Main", buildMain);
        made->sceneRegistry().add("Raster", buildRaster);
        made->loadSceneAsync("Main", false);
        made->step(0.02);
        return made;
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzzEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    e.host().post({"GameRoot", "ReceiveGameConfigMessage", text});
    // Delivery, then the load (if any) and the raster's first frame, then one frame of motion.
    for (int i = 0; i < 3; ++i) e.step(0.1);
    if (e.activeSceneName() != "Main") {
        VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
        e.step(0.02);
        e.step(0.02);
    }
    // Host text names the pictures: keep the caches from growing with every input.
    Singleton<ResourceManager>::GetInstance().clearResourecrsUnl();
    e.render().sprites().clear();
    return 0;
}
