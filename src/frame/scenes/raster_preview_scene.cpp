// "RasterPreview": the training frame with no game, to look at a raster under the HUD. Its start
// button only shrinks the panel; the countdown and the end of the run work as in any game.

#include "engine/core/scene.h"
#include "frame/scenes/game_frame.h"
#include "host/scene_catalog.h"

namespace scenes {

void registerRasterPreviewScene(engine::SceneRegistry& registry) {
    registry.add("RasterPreview", [](engine::Scene& scene) {
        GameFrameOptions options;
        options.title = "光栅预览";
        options.rowTitles = {"时间"};
        buildGameFrame(scene, options);
    });
}

}  // namespace scenes
