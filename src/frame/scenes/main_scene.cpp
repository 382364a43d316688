// "Main": the idle scene. It carries the host's receiver on "GameRoot" and shows a calm
// picture while the module waits for a training configuration.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/loop_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/scenes/frame_scenes.h"
#include "frame/scenes/game_frame.h"
#include "frame/scenes/ui_builder.h"
#include "frame/vanta_or_move.h"

namespace scenes {
namespace {

constexpr engine::Color kSky = rgb(0xdcecfb);
constexpr engine::Color kInk = rgb(0x1d3c78);

// The configuration is not used: "Main" has no raster.
void buildMain(engine::Scene& scene, const SceneConfig&) {
    engine::GameObject& backdrop = makeCanvas(scene, "Canvas_MainBG", kBackgroundCanvasOrder);
    addImage(uiNode(backdrop, "Sky", Anchor::stretch()), "", kSky);
    // No raster here: a turning 2048-pixel picture would cost a software-rendering host 15 ms
    // per frame while the module merely waits.
    addImage(uiNode(backdrop, "Haze", {{0.f, 0.f}, {1.f, 0.22f}, {0.5f, 0.f}}), "",
             {1.f, 1.f, 1.f, 0.3f});

    engine::GameObject& canvas = makeCanvas(scene, "Canvas_Main", kHudCanvasOrder);
    engine::GameObject& logo =
        uiNode(canvas, "Logo", Anchor::center(), {512.f, 160.f}, {0.f, 110.f});
    addImage(logo, "UI/logo").preserveAspect = true;
    auto& pulse = logo.addComponent<engine::LoopAnimation>();
    pulse.clip = engine::LoopAnimation::Clip::Pulse;
    pulse.amplitude = 0.03f;
    pulse.period = 3.f;
    pulse.playOnEnable = true;
    addText(uiNode(canvas, "Title", Anchor::center(), {700.f, 90.f}, {0.f, -20.f}), "Peepster", 72,
            kInk);
    addText(uiNode(canvas, "Subtitle", Anchor::center(), {700.f, 50.f}, {0.f, -85.f}), "视觉训练",
            32, rgb(0x4a6aa8));
    engine::Text& loading =
        addText(uiNode(canvas, "LoadText", Anchor::bottom(), {600.f, 60.f}, {0.f, 70.f}), "Loading",
                30, rgb(0x4a6aa8));

    // The receiver's root turns persistent, so it carries nothing that shows: its loading text
    // lives in this scene's canvas and goes when the scene goes. It comes last, so that its
    // move to the persistent scene happens after every other root has woken.
    engine::GameObject& root = scene.createObject("GameRoot");
    root.addComponent<VantaOrMove>().LoadText = &loading;
}

}  // namespace
}  // namespace scenes

const peepster::GameEntry peepster::kMainScene{"Main", scenes::buildMain, nullptr};
