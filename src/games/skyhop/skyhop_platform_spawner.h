#pragma once
// Builds the zig-zag path: runs of one to three plain platforms, each ended by an obstacle or a
// spike platform, after which the path turns; after a spike platform a false branch climbs away
// for four steps beside the true path. One platform per jump, five at the start.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "games/skyhop/skyhop_paltform_group.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

class Skyhop_ManagerVars;

/// Scene data of Skyhop_PlatFormSpawner: what a copy of it keeps (see engine::Component).
struct Skyhop_PlatFormSpawnerData {
    /// Position of the first platform (scene data).
    engine::Vec3 startSpawnPos;
};

/// The path builder; one per scene. Listens to Show_Skyhop_DecidePath.
class Skyhop_PlatFormSpawner : public engine::ComponentWith<Skyhop_PlatFormSpawnerData> {
public:
    /// Sideways offset of the first false-branch platform from its spike platform, world units:
    /// about three steps, out of reach of one hop.
    static constexpr float kFalseBranchOffset = 1.65f;
    /// Height of a diamond above its platform, world units.
    static constexpr float kDiamondHeight = 0.5f;
    /// Platforms placed on the first frame.
    static constexpr int kStartPlatforms = 5;
    /// Steps of a false branch.
    static constexpr int kFalseBranchSteps = 4;
    /// Where the spawner makes the player on its first frame.
    static constexpr engine::Vec3 kPlayerStart{0.f, -1.5f, 0.f};

    Skyhop_PlatFormSpawner() = default;
    ~Skyhop_PlatFormSpawner() override = default;

    /// Picks the game's platform look and the themed obstacle group (Winter for index 2).
    void RandomPlatformTheme();
    /// One step of the path (the handler of Show_Skyhop_DecidePath).
    void DecidePath();
    /// Places the platform at the current position and advances it (plain while the run lasts,
    /// else a special platform), maybe with a diamond.
    void SpawnPlatform();
    /// Each places one platform of its kind at the current position without advancing it.
    void SpawnNormalPlatform(int randObstacleDir);
    void SpawnCommonPlatform(int randObstacleDir);
    void SpawnGrassPlatform(int randObstacleDir);
    void SpawnWinterPlatform(int randObstacleDir);
    /// A spike platform at the current position: the left one (false branch to the left) when
    /// `value` is not 0, else the right one.
    void SpawnSpikePlatform(int value);
    /// One step after a spike platform: a true-path and a false-branch platform, or the end of
    /// the branch (then the path turns).
    void AfterSpawnSpike();

    /// The path state, read-only (tests and diagnostics).
    engine::Vec3 nextPlatformPosition() const { return platformSpawnPosition; }
    engine::Vec3 nextFalseBranchPosition() const { return spikeDirSpawnPosition; }
    bool climbingLeft() const { return isLeftSpawn; }
    bool falseBranchRunning() const { return isSpawnSbike; }
    Skyhop_PaltformGroup platformGroup() const { return groupType; }
    const std::shared_ptr<engine::Sprite>& platformSprite() const { return selectPlatformSprite; }

    /// Subscribes DecidePath.
    void awake() override;
    /// Theme, the first five steps, and the player.
    void start() override;
    /// Unsubscribes DecidePath.
    void onDestroy() override;

protected:
    /// A uniform integer in [lo, hi) from the module's generator; every draw of the path goes
    /// through here, so that tests can script the path.
    virtual int drawRange(int lo, int hi);

private:
    /// Sets a pooled platform up at `position` and activates it.
    void place(engine::GameObject* platform, engine::Vec3 position, int obstacleDir);
    float fallTimeNow() const;

    int32_t spawnPlatformCount = 0;
    engine::Ref<Skyhop_ManagerVars> vars;
    engine::Vec3 platformSpawnPosition;
    engine::Vec3 spikeDirSpawnPosition;
    bool isLeftSpawn = false;
    bool spikeSpawnLeft = false;
    bool isSpawnSbike = false;
    int32_t afterSpawnSpikeSpawnCount = 0;
    std::shared_ptr<engine::Sprite> selectPlatformSprite;
    Skyhop_PaltformGroup groupType = Skyhop_PaltformGroup::Grass;
};
