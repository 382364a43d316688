#pragma once
// "RotorAce", the helicopter game: the shared frame, the side-scrolling backdrop, the sounds, the
// controller with its holders, the helicopter with its guns and drones, the hangar and the game
// UI, and then the enemies, pickups and road objects (rotorace_actors).

#include "frame/receive_local_data.h"
#include <memory>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
class SpriteRenderer;
struct Sprite;
using SpritePtr = std::shared_ptr<Sprite>;
}  // namespace engine

class Helicopter_HGameController;
class Helicopter_UIManager;
class Helicopter_PlayerController;

namespace scenes {

/// The builder of "RotorAce": builds the scene into `scene` (which is being built), for the
/// training run's configuration `config` (the raster takes its values from it).
/// Tests and benchmarks build variants on it.
void buildRotorAceScene(engine::Scene& scene, const SceneConfig& config);

/// The layout of the scene (world units and physics layers), for the actors, the bot, tests and
/// benchmarks.
namespace rotorace {
/// Physics layers: the helicopter, enemies (soldiers, cars, towers, bosses), the player's and the
/// drones' bullets, enemy bullets and rockets, pickups (coins, parachutist, bonus rows), the
/// ground. Each touches only what it must (see the scene file).
inline constexpr int kPlayerLayer = 12;
inline constexpr int kEnemyLayer = 13;
inline constexpr int kPlayerBulletLayer = 14;
inline constexpr int kEnemyBulletLayer = 15;
inline constexpr int kPickUpLayer = 16;
inline constexpr int kGroundLayer = 17;
/// The helicopter's solid skid, which stands on the ground and touches nothing else.
inline constexpr int kSkidLayer = 18;
/// Half the view height on landscape screens; narrow screens get a taller view so that the view
/// is always at least kMinViewWidth wide (soldiers hover at x 8 to 9.7). The helicopter gets no
/// lift above y = 5, and coasts a little higher: the view shows it there.
inline constexpr float kOrthographicSize = 6.2f;
inline constexpr float kMinViewWidth = 11.5f;
/// Height of the ground strip at the bottom of the view; the helicopter's skid stands on it.
inline constexpr float kGroundHeight = 0.8f;
/// Distance of the helicopter's start x from the left edge of the view (x = 0).
inline constexpr float kExtraDistance = 1.6f;
/// Upgrade limits of the helicopter and the table sizes that go with them.
inline constexpr int kMaxArmorLvl = 5;
inline constexpr int kMaxGunLvl = 5;
inline constexpr int kMaxDronesLvl = 10;
inline constexpr int kDroneTableEntries = 9;

/// Half the view height for a screen of `width` x `height` pixels.
float orthographicSizeFor(int width, int height);

/// The view for a screen: the camera's orthographic size, and the view's width and bottom edge
/// in world units (its left edge is x = 0, its middle y = 0).
struct View {
    float size = kOrthographicSize;
    float width = 0.f;
    float bottom = -kOrthographicSize;
    bool operator==(const View&) const = default;
};
View viewFor(int width, int height);

/// Adds a renderer of `sprite` on the sorting layer `layer` at `order` to `o`.
engine::SpriteRenderer& addRenderer(engine::GameObject& o, engine::SpritePtr sprite,
                                    const char* layer, int order = 0);

/// What the scene has built when its actors are added; valid while the scene builds. The actors'
/// builder fills the controller's templates, pools' holders, bosses, parachutist and level
/// arrays, and the bounty coin and effect templates.
struct SceneParts {
    engine::Scene* scene = nullptr;
    Helicopter_HGameController* controller = nullptr;
    Helicopter_UIManager* ui = nullptr;
    Helicopter_PlayerController* player = nullptr;
    /// Enemy bullet ("EBullet") and boss rocket ("ERocket") templates, with Helicopter_BulletMove.
    engine::GameObject* enemyBulletTemplate = nullptr;
    engine::GameObject* rocketTemplate = nullptr;
    /// View measures: left edge (0), bottom and width in world units.
    float viewLeft = 0.f;
    float viewBottom = 0.f;
    float viewWidth = 0.f;
};
}  // namespace rotorace

}  // namespace scenes
