/*
 * Adapts a build function to the engine's scene builder, reading the configuration at call time.
 */
#include "frame/game_entry.h"

#include "frame/static_date.h"

namespace peepster {

engine::SceneBuilder builderWithRunConfig(GameBuild build) {
    return [build](engine::Scene& scene) { build(scene, StaticDate::receiveLocalData); };
}

}  // namespace peepster
