#pragma once
// "Skyhop", the platform game: the shared frame, then the shared variables and their templates,
// the sounds, the game manager, the pool, the path spawner and the camera.

#include "frame/receive_local_data.h"
#include "engine/core/math.h"

namespace engine {
class Scene;
}  // namespace engine

namespace scenes {

/// The builder of "Skyhop": builds the scene into `scene` (which is being built), for the
/// training run's configuration `config` (the raster takes its values from it).
/// Tests and benchmarks build variants on it.
void buildSkyhopScene(engine::Scene& scene, const SceneConfig& config);

/// The layout of the scene (world units and physics layers), for the bot, tests and benchmarks.
namespace skyhop {
/// Physics layers: platforms, obstacles and spikes, the player, diamonds.
inline constexpr int kPlatformLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kPlayerLayer = 10;
inline constexpr int kPickUpLayer = 11;
/// The first platform, under the player's start point (0, -1.5).
inline constexpr engine::Vec3 kStartSpawnPos{0.f, -2.4f, 0.f};
/// Where the camera starts; with the follow's lag the climbing player settles 0.7 below the
/// middle of the view.
inline constexpr engine::Vec3 kCameraStart{0.f, 1.2f, -10.f};
/// Half the view height on screens wider than 1:2: about twelve steps of the path are in view.
inline constexpr float kOrthographicSize = 4.f;
/// Half the view width that narrower screens still see (the view grows taller instead), and
/// the most the half height grows to: platforms are hidden, and a player is lost, 6 below the
/// camera, which must stay out of sight. The camera does not move until the player has climbed
/// 2 units, four hops, which may all go one way: up to 9:21 the player then still stands in
/// view and the platform it hops to next shows at least half.
inline constexpr float kMinHalfWidth = 2.3f;
inline constexpr float kMaxOrthographicSize = 5.4f;
/// Height of a platform's walking surface above its origin.
inline constexpr float kSurface = 0.12f;
/// Half the width of a platform's landing trigger; also what the downward ray can find.
inline constexpr float kLandingHalfWidth = 0.3f;
/// Platform looks (index 2 is winter) and player skins.
inline constexpr int kThemes = 4;
inline constexpr int kSkins = 8;
}  // namespace skyhop

}  // namespace scenes
