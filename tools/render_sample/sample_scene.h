#pragma once
// The scene render_sample shows: a sliding tiled raster behind the world, a few sprites (bobbing,
// pulsing, turned, mirrored), a HUD with Chinese text and a button that counts its clicks and
// sets off a particle burst.

namespace engine {
class Scene;
}

namespace sample {

/// Builds the scene into `scene`. Pictures come from the engine's asset root; any that is
/// missing is replaced by a generated one, so the sample runs before the art is there.
void buildSampleScene(engine::Scene& scene);

}  // namespace sample
