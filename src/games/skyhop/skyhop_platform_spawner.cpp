/*
 * Lays the path one step at a time: start places the first steps, and each later
 * Show_Skyhop_DecidePath event adds another. DecidePath chooses between a plain run closed by a
 * special platform and, while isSpawnSbike is set, the paired steps of AfterSpawnSpike. The spawn
 * methods take a platform from the object pool and pass it to place, which sets it up and
 * activates it. platformSpawnPosition is the next free spot and moves on only once the step's
 * platform has been placed there.
 */
#include "games/skyhop/skyhop_platform_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "frame/event_center.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_platform_script.h"

namespace {
// An index into platformThemeSpriteList, so reordering that list changes which look brings the
// winter obstacles.
constexpr int kWinterThemeIndex = 2;
}  // namespace

int Skyhop_PlatFormSpawner::drawRange(int lo, int hi) {
    return engine::random().range(lo, hi);
}

void Skyhop_PlatFormSpawner::awake() {
    EventCenter::AddListener(EventDefine::Show_Skyhop_DecidePath,
                             CallBack<>(this, &Skyhop_PlatFormSpawner::DecidePath));
}

void Skyhop_PlatFormSpawner::onDestroy() {
    // Has to name the same object and method as awake did, or the event would keep a callback into
    // a destroyed component.
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_DecidePath,
                                CallBack<>(this, &Skyhop_PlatFormSpawner::DecidePath));
}

void Skyhop_PlatFormSpawner::start() {
    vars = Skyhop_ManagerVars::Instance().get();
    RandomPlatformTheme();
    platformSpawnPosition = startSpawnPos;
    for (int i = 0; i < kStartPlatforms; ++i) DecidePath();

    const engine::GameObject* pre = vars ? vars->charactersPre.get() : nullptr;
    if (!pre) return;
    engine::GameObject* player = engine::Engine::current().instantiate(*pre, gameObject().parent());
    player->setActive(true);
    player->transform().setPosition(kPlayerStart);
}

void Skyhop_PlatFormSpawner::RandomPlatformTheme() {
    const Skyhop_ManagerVars* v = vars.get();
    // Without a theme list the sprite stays unset and the group stays Grass.
    if (!v || v->platformThemeSpriteList.empty()) return;
    const int i = drawRange(0, static_cast<int>(v->platformThemeSpriteList.size()));
    selectPlatformSprite = v->platformThemeSpriteList[static_cast<size_t>(i)];
    groupType = i == kWinterThemeIndex ? Skyhop_PaltformGroup::Winter : Skyhop_PaltformGroup::Grass;
}

void Skyhop_PlatFormSpawner::DecidePath() {
    if (isSpawnSbike) {
        AfterSpawnSpike();
        return;
    }
    // The count drops before SpawnPlatform reads it: a draw of 2 gives plain platforms at counts 2
    // and 1, a special one at 0, and the next call turns the path.
    if (spawnPlatformCount >= 1) {
        --spawnPlatformCount;
    } else {
        isLeftSpawn = !isLeftSpawn;
        spawnPlatformCount = drawRange(1, 4);
    }
    SpawnPlatform();
}

void Skyhop_PlatFormSpawner::SpawnPlatform() {
    const float stepX = vars ? vars->nextXPos : 0.f;
    const float stepY = vars ? vars->nextYPos : 0.f;
    const int randObstacleDir = drawRange(0, 2);
    if (spawnPlatformCount >= 1) {
        SpawnNormalPlatform(randObstacleDir);
    } else {
        switch (drawRange(0, 3)) {
            case 0:
                SpawnCommonPlatform(randObstacleDir);
                break;
            case 1:
                if (groupType == Skyhop_PaltformGroup::Winter)
                    SpawnWinterPlatform(randObstacleDir);
                else
                    SpawnGrassPlatform(randObstacleDir);
                break;
            default:
                // The false branch goes to the side opposite the path: a path climbing left passes
                // 0, which picks the right spike platform. This call sets spikeSpawnLeft, so it
                // must precede the branch position below; a spike platform at x 2 then starts its
                // branch at 3.65.
                SpawnSpikePlatform(isLeftSpawn ? 0 : 1);
                afterSpawnSpikeSpawnCount = kFalseBranchSteps;
                isSpawnSbike = true;
                spikeDirSpawnPosition = {
                    platformSpawnPosition.x +
                        (spikeSpawnLeft ? -kFalseBranchOffset : kFalseBranchOffset),
                    platformSpawnPosition.y + stepY, 0.f};
                break;
        }
    }

    // Platforms placed before the first jump never carry a diamond.
    const int d = drawRange(0, 8);
    const Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get();
    // Draws of 6 and 7 out of 0 to 7 pass, one in four.
    if (d >= 6 && gm && gm->IsPlayMove) {
        Skyhop_ObjectPool* pool = Skyhop_ObjectPool::Instance().get();
        if (engine::GameObject* diamond = pool ? pool->GetDiamondPre() : nullptr) {
            diamond->transform().setPosition(
                {platformSpawnPosition.x, platformSpawnPosition.y + kDiamondHeight, 0.f});
            diamond->setActive(true);
        }
    }

    platformSpawnPosition = {platformSpawnPosition.x + (isLeftSpawn ? -stepX : stepX),
                             platformSpawnPosition.y + stepY, 0.f};
}

// Read anew for each platform, so a change of FallTime reaches only platforms placed afterwards.
float Skyhop_PlatFormSpawner::fallTimeNow() const {
    const Skyhop_GameManager* gm = Skyhop_GameManager::Instance().get();
    return gm ? gm->FallTime : 7.f;
}

void Skyhop_PlatFormSpawner::place(engine::GameObject* platform, engine::Vec3 position,
                                   int obstacleDir) {
    // With nothing from the pool the step stays empty, but the callers still advance the path.
    if (!platform) return;
    platform->transform().setPosition(position);
    // Init comes after the move and before the activation: it mirrors the obstacle relative to
    // where the platform stands, and the countdown is set before the platform goes live.
    if (auto* script = platform->getComponent<Skyhop_PlatFormScript>())
        script->Init(selectPlatformSprite, obstacleDir, fallTimeNow());
    platform->setActive(true);
}

namespace {
Skyhop_ObjectPool* pool() {
    return Skyhop_ObjectPool::Instance().get();
}
}  // namespace

void Skyhop_PlatFormSpawner::SpawnNormalPlatform(int randObstacleDir) {
    if (Skyhop_ObjectPool* p = pool())
        place(p->GetNormalPlatform(), platformSpawnPosition, randObstacleDir);
}

void Skyhop_PlatFormSpawner::SpawnCommonPlatform(int randObstacleDir) {
    if (Skyhop_ObjectPool* p = pool())
        place(p->GetCommonPlatform(), platformSpawnPosition, randObstacleDir);
}

void Skyhop_PlatFormSpawner::SpawnGrassPlatform(int randObstacleDir) {
    if (Skyhop_ObjectPool* p = pool())
        place(p->GetGrassPlatform(), platformSpawnPosition, randObstacleDir);
}

void Skyhop_PlatFormSpawner::SpawnWinterPlatform(int randObstacleDir) {
    if (Skyhop_ObjectPool* p = pool())
        place(p->GetWinterPlatform(), platformSpawnPosition, randObstacleDir);
}

void Skyhop_PlatFormSpawner::SpawnSpikePlatform(int value) {
    // Set before the pool is checked, since AfterSpawnSpike steers both paths by it even when no
    // platform could be placed.
    spikeSpawnLeft = value != 0;
    Skyhop_ObjectPool* p = pool();
    if (!p) return;
    place(spikeSpawnLeft ? p->GetLeftSpikePlatform() : p->GetRightSpikePlatform(),
          platformSpawnPosition, value);
}

void Skyhop_PlatFormSpawner::AfterSpawnSpike() {
    if (afterSpawnSpikeSpawnCount < 1) {
        // Cleared first so that the nested call takes the ordinary route. spawnPlatformCount is
        // still 0 from the spike step, so that call turns the path and starts a new run, and this
        // event still yields a platform.
        isSpawnSbike = false;
        DecidePath();
        return;
    }
    --afterSpawnSpikeSpawnCount;
    const float stepX = vars ? vars->nextXPos : 0.f;
    const float stepY = vars ? vars->nextYPos : 0.f;
    Skyhop_ObjectPool* p = pool();

    // The true path goes on the way it went before the spike; the false branch climbs away.
    if (p) place(p->GetNormalPlatform(), platformSpawnPosition, 1);
    // The true path runs away from the branch, the same way SpawnPlatform was going: with the
    // branch on the left, x grows by stepX.
    platformSpawnPosition = {platformSpawnPosition.x + (spikeSpawnLeft ? stepX : -stepX),
                             platformSpawnPosition.y + stepY, 0.f};
    if (p) place(p->GetNormalPlatform(), spikeDirSpawnPosition, 1);
    spikeDirSpawnPosition = {spikeDirSpawnPosition.x + (spikeSpawnLeft ? -stepX : stepX),
                             spikeDirSpawnPosition.y + stepY, 0.f};
}
