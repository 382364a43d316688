#pragma once
// Reusable copies of everything the platform game places over and over. A copy is free while it
// is inactive; a request hands out the first free one and makes a new copy only when none is.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class GameObject;
}

/// Scene data of Skyhop_ObjectPool: what a copy of it keeps (see engine::Component).
struct Skyhop_ObjectPoolData {
    /// Stock made per template on the first frame (0 or less: none).
    int32_t InitSpawnCount = 5;
    /// Stock of the plain platform when larger than InitSpawnCount: the path holds many more of
    /// them at once than of anything else (every row from below the view to ahead of the
    /// player, and both branches past a spike), so a pool sized for a whole game never copies
    /// during play. Made only when InitSpawnCount is above 0.
    int32_t NormalSpawnCount = 0;
};

/// The pool; one per scene. Every copy is a child of the pool's own object and stays in its list
/// for the life of the scene.
class Skyhop_ObjectPool
    : public engine::ComponentWith<Skyhop_ObjectPoolData, SceneSingleton<Skyhop_ObjectPool>> {
public:
    Skyhop_ObjectPool() = default;

    /// Each returns a copy that is still inactive (the caller places, sets up and activates it),
    /// or null when the scene lacks the template. The group getters copy a random template of
    /// their group when they have to make one.
    engine::GameObject* GetNormalPlatform();
    engine::GameObject* GetCommonPlatform();
    engine::GameObject* GetGrassPlatform();
    engine::GameObject* GetWinterPlatform();
    engine::GameObject* GetLeftSpikePlatform();
    engine::GameObject* GetRightSpikePlatform();
    engine::GameObject* GetDeathEffectPre();
    engine::GameObject* GetDiamondPre();

    /// Number of copies in each list, free or not (for tests and diagnostics).
    struct Counts {
        size_t normal = 0, common = 0, grass = 0, winter = 0, spikeLeft = 0, spikeRight = 0,
               deathEffect = 0, diamond = 0;
    };
    Counts counts() const;

    /// Registers.
    void awake() override;
    /// Init: the initial stock.
    void start() override;

private:
    using List = std::vector<engine::Ref<engine::GameObject>>;

    /// Makes InitSpawnCount copies of every template (group templates in group order).
    void Init();
    /// A copy of `pre` under the pool's object, deactivated and appended to `list`.
    engine::GameObject* InstantiateObj(const engine::Ref<engine::GameObject>& pre, List& list);
    /// The first inactive copy of `list`, else a new copy of `pre`.
    engine::GameObject* take(List& list, const engine::Ref<engine::GameObject>& pre);
    /// The first inactive copy of `list`, else a new copy of a random template of `group`.
    engine::GameObject* takeFromGroup(List& list,
                                      const std::vector<engine::Ref<engine::GameObject>>& group);

    List normalPlatformList;
    List commonPlatformList;
    List grassPlatformList;
    List winterPlatformList;
    List spikePlatformLeft;
    List spikePlatformRight;
    List deathEffectList;
    List diamontList;
};
