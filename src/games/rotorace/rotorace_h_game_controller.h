#pragma once
// The hub of the helicopter game: the level being played, the pools of enemies, coins and
// effects, the counters and flags every actor reads and writes, and the level script that runs
// as a timed routine from the player's first touch until the level is won or lost.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_HGameController: what a copy of it keeps (see engine::Component).
struct Helicopter_HGameControllerData {
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
    /// Enemy templates of kinds 1 to 3 and the parents of their copies (scene data).
    engine::Ref<engine::GameObject> enemyTemplateT1;
    engine::Ref<engine::Transform> enemyHolderT1;
    engine::Ref<engine::GameObject> enemyTemplateT2;
    engine::Ref<engine::Transform> enemyHolderT2;
    engine::Ref<engine::GameObject> enemyTemplateT3;
    engine::Ref<engine::Transform> enemyHolderT3;
    /// Parent of every enemy bullet (and of nothing else: enemies adopt all its children).
    engine::Ref<engine::Transform> bulletsHolder;
    /// Parent of every boss rocket.
    engine::Ref<engine::Transform> rocketsHolder;
    /// The big boss of level 6 (scene data).
    engine::Ref<engine::GameObject> bigBoss;
    /// Not read by any code.
    float startPosBigBoss = 0.f;
    /// World x the big boss approaches after activation.
    float endPosBigBoss = 0.f;
    /// The two normal bosses (scene data).
    engine::Ref<engine::GameObject> normalBoss;
    engine::Ref<engine::GameObject> normalBoss2;
    /// Effect and coin templates and their parents (scene data; the templates are active).
    engine::Ref<engine::GameObject> explosionTemplate;
    engine::Ref<engine::Transform> explosionHolder;
    engine::Ref<engine::GameObject> coinTemplate;
    engine::Ref<engine::Transform> coinHolder;
    engine::Ref<engine::GameObject> effectCoinTemplate;
    engine::Ref<engine::Transform> effectCoinHolder;
    /// The one parachutist the level scripts activate again and again (scene data).
    engine::Ref<engine::GameObject> parachutist;
    /// Per-level release intervals in seconds and level objects (scene data).
    float enemyRespawnT1_level1 = 1.f;
    float enemyRespawnT2_level1 = 1.f;
    ObjectList bonusCoin_level1;
    ObjectList obstacles_level1;
    float enemyRespawnT1_level2 = 1.f;
    float enemyRespawnT2_level2 = 1.f;
    ObjectList bonusCoin_level2;
    ObjectList obstacles_level2;
    float enemyRespawnT1_level3 = 1.f;
    float enemyRespawnT2_level3 = 1.f;
    ObjectList bonusCoin_level3;
    ObjectList obstacles_level3;
    ObjectList belvedere_level3;
    float enemyRespawnT1_level4 = 1.f;
    float enemyRespawnT3_level4 = 1.f;
    ObjectList bonusCoin_level4;
    ObjectList obstacles_level4;
    ObjectList belvedere_level4;
    float enemyRespawnT1_level5 = 1.f;
    float enemyRespawnT3_level5 = 1.f;
    ObjectList bonusCoin_level5;
    ObjectList obstacles_level5;
    ObjectList belvedere_level5;
    float enemyRespawnT1_level6 = 1.f;
    float enemyRespawnT3_level6 = 1.f;
    ObjectList bonusCoin_level6;
    ObjectList obstacles_level6;
    ObjectList belvedere_level6;
    /// What each pool holds when a level's play begins (scene data, one entry per level 1 to 6,
    /// measured at the level's peak): the copies are made, inactive, when the level is known, so
    /// that play reuses them instead of copying templates mid-game. A game that needs more still
    /// grows a pool one copy at a time, as every pool does.
    struct PoolStock {
        int32_t enemiesT1 = 0;
        int32_t enemiesT2 = 0;
        int32_t enemiesT3 = 0;
        int32_t explosions = 0;
        int32_t coins = 0;
        int32_t coinEffects = 0;
        /// Under bulletsHolder and rocketsHolder, shared by every enemy.
        int32_t enemyBullets = 0;
        int32_t rockets = 0;
    };
    std::array<PoolStock, 6> poolStock{};
    /// The templates of the enemies' bullets and of the bosses' rockets, for their stock (scene
    /// data; the enemies and bosses name the same ones).
    engine::Ref<engine::GameObject> enemyBulletTemplate;
    engine::Ref<engine::GameObject> rocketTemplate;
};

/// Game controller of the scene "RotorAce"; one per scene. Fields marked (scene data) are set by
/// the scene file and only read here.
class Helicopter_HGameController
    : public engine::ComponentWith<Helicopter_HGameControllerData,
                                   SceneSingleton<Helicopter_HGameController>> {
public:
    /// The game's hub: the controller of the loaded scene, null while none lives (before the
    /// scene is up, after it is gone). Every actor reaches the controller through this.
    static Helicopter_HGameController* Current() { return Instance().get(); }

    /// Score of the level: EnemyBonus + BossBonus + RescueBonus (not read inside the module).
    int32_t GetDataScore = 0;
    /// Pools of the three enemy kinds, explosions, bounty coins and coin-pickup effects. Scanned
    /// from the last entry to the first; they only grow.
    ObjectList enemyListT1;
    ObjectList enemyListT2;
    ObjectList enemyListT3;
    ObjectList explosionList;
    ObjectList coinList;
    ObjectList effectCoinList;
    /// Enemies released in this game (level scripts, Reset).
    int32_t enemyAmount = 0;
    /// True once a game has been started; the player's touches steer and start the level only
    /// while it is set. Nothing clears it.
    bool helicopteCanTouch = false;
    /// Current level 1 to 6; 0 until the first game starts.
    int32_t mapLevel = 0;
    /// Set equal to mapLevel at game start; not read.
    int32_t mapLevelNext = 0;

    // Counters and flags of one game (all start at 0 / false).
    /// Parachutists rescued.
    int32_t parachutistAmount = 0;
    /// Coins picked up in this game (+5 each).
    int32_t Coin = 0;
    /// Enemies, vehicles and towers destroyed.
    int32_t KilledEnemy = 0;
    /// Bonus of ordinary enemies, of bosses, of rescues (+10 each).
    int32_t EnemyBonus = 0;
    int32_t BossBonus = 0;
    int32_t RescueBonus = 0;
    /// The level has started; the guns fire.
    bool StartFire = false;
    /// The first and second normal boss of levels 5 and 6 were destroyed.
    bool BossDead_1 = false;
    bool BossDead_2 = false;
    /// The game has ended: guns and enemies stop firing, the player takes no more damage.
    bool GameOver = false;
    /// The level was won; enemy bullets no longer hurt the player.
    bool Win = false;

    Helicopter_HGameController() = default;

    /// "SetUpLevel_1" to "SetUpLevel_6" and "EndLevel" are startable by name.
    static void registerCalls(engine::CallTable& table);

    // --- pools ----------------------------------------------------------------------------------
    /// Fills the pools: one inactive copy of each enemy kind, one inactive coin, no effects.
    void SetUp();
    /// Copies `enemyTemplate` at its own world position, gives the copy its path
    /// (Helicopter_EnemySoldier::SetStartPosAndEndPos), puts it under `enemyHolder`, deactivates
    /// it and appends it to `enemyList`.
    void CreateNewEnemy(engine::GameObject* enemyTemplate, engine::Transform* enemyHolder,
                        ObjectList& enemyList);
    /// Copies `stuffTemplate` at the world origin under `holder` and appends it to `list`; the
    /// copy keeps the template's active flag.
    void CreateNewStuff(engine::GameObject* stuffTemplate, ObjectList& list,
                        engine::Transform* holder);
    /// Shows one effect of `typeEffect` ("explosionEffect" or "coinEffect") at `position`,
    /// reusing a free one (last first) or growing the pool.
    void CreateEffect(std::string_view typeEffect, engine::GameObject* effectTemplate,
                      engine::Transform* holder, engine::Vec3 position);
    /// Puts `amount` bounty coins at `position` (see the .cpp for the exact counting).
    void SpawnBounty(int32_t amount, engine::Vec3 position);
    /// Tops every pool up to poolStock of mapLevel with inactive copies (nothing for a level
    /// outside 1 to 6, nothing for a pool that already holds as many). Returns the copies made.
    int StockPools();

    // --- level flow -----------------------------------------------------------------------------
    /// Starts the timed routine "SetUpLevel_<mapLevel>" for mapLevel 1 to 6 (its pools topped up
    /// to their stock first, in case the level changed since the game started); else nothing.
    void StartLevel();
    /// The level scripts (defined in helicopter_level_scripts.cpp).
    engine::Routine SetUpLevel_1();
    engine::Routine SetUpLevel_2();
    engine::Routine SetUpLevel_3();
    engine::Routine SetUpLevel_4();
    engine::Routine SetUpLevel_5();
    engine::Routine SetUpLevel_6();
    /// The level is won: victory sound, Win, every routine of the controller stopped, medals,
    /// then EndLevel.
    void Victory();
    /// Two seconds after a victory: freezes the helicopter, sets GameOver and ends the game
    /// through Helicopter_UIManager::GameOver.
    engine::Routine EndLevel();

    // --- counters -------------------------------------------------------------------------------
    /// One more parachutist, 10 more rescue bonus, score update.
    void Rescue();
    /// GetDataScore = EnemyBonus + BossBonus + RescueBonus, if mapLevel is not 0.
    void UpdateScore();
    /// Coin += 5.
    void UpdateCoin();

    // --- reset ----------------------------------------------------------------------------------
    /// Game start: flags, bosses and counters back to their start, then ResetMap.
    void Reset();
    /// Deactivates the current level's bonus coins, obstacles and (levels 3 to 6) belvederes.
    void ResetMap();
    /// Deactivates every element of `list`, from the last to the first.
    static void Inactive(const ObjectList& list);

    /// The medal keys for `level` ("rescueLvl3", "killAllLvl3").
    static std::string RescueMedalKey(int32_t level);
    static std::string KillAllMedalKey(int32_t level);

    /// Registers as the scene's controller.
    void awake() override;
    /// SetUp.
    void start() override;

private:
    /// CreateNewEnemy's copy, placed and on its path, still active and in no list.
    engine::GameObject* copyEnemy(engine::GameObject* enemyTemplate,
                                  engine::Transform* enemyHolder);
};
