#pragma once
// The platform game's shared configuration: looks, templates and the step between neighbouring
// platforms. The spawner and the player read the same two step values.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

/// Scene data of Skyhop_ManagerVars: what a copy of it keeps (see engine::Component).
struct Skyhop_ManagerVarsData {
    /// Platform looks; one is chosen per game. Index 2 is the winter look.
    std::vector<std::shared_ptr<engine::Sprite>> platformThemeSpriteList;
    /// Player looks; at least 8.
    std::vector<std::shared_ptr<engine::Sprite>> skinBGSpriteList;
    /// The player.
    engine::Ref<engine::GameObject> charactersPre;
    /// Plain platform.
    engine::Ref<engine::GameObject> normalPlatformPre;
    /// Spike platform used where the false branch leads off to the left.
    engine::Ref<engine::GameObject> SpikePlatFormLeft;
    /// Spike platform used where the false branch leads off to the right.
    engine::Ref<engine::GameObject> SpikePlatFormRight;
    /// Effect shown where the player hits spikes.
    engine::Ref<engine::GameObject> DeathEffectPre;
    /// Diamond pick-up.
    engine::Ref<engine::GameObject> DiamondPre;
    /// Platforms with an obstacle: common group (every theme), grass group, winter group.
    std::vector<engine::Ref<engine::GameObject>> commonPlatformGrop;
    std::vector<engine::Ref<engine::GameObject>> grassPlatformGrop;
    std::vector<engine::Ref<engine::GameObject>> winterPlatformGrop;
    /// Horizontal step from one platform to the next, world units.
    float nextXPos = 0.554f;
    /// Vertical step from one platform to the next, world units.
    float nextYPos = 0.645f;
};

/// Scene data of the platform game; one per scene.
class Skyhop_ManagerVars
    : public engine::ComponentWith<Skyhop_ManagerVarsData, SceneSingleton<Skyhop_ManagerVars>> {
public:
    Skyhop_ManagerVars() = default;

    /// Registers, moves its own object out of sight (0, -1000, 0) and puts the diamond template's
    /// sprite on the sorting layer "PickUp".
    void awake() override;
};
