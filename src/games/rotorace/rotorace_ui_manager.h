#pragma once
// Starts and ends the helicopter games: at the start panel's signal it draws a level and a
// helicopter variant, has the helicopter set itself up and opens the hangar for a second, in
// which armour, gun and drones are each upgraded by one level if the banked coins pay for it.
// During a game it shows the helicopter's hit points; at the end it banks the game's coins and
// reloads the scene.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/render/sprite.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Pano_GameBase;
class Pano_MainBase;

/// Scene data of Helicopter_UIManager: what a copy of it keeps (see engine::Component).
struct Helicopter_UIManagerData {
    /// The hangar panel.
    engine::Ref<engine::GameObject> hangar;
    /// The banked coins, shown in the hangar.
    engine::Ref<engine::Text> totalCoinInHangar;
    /// One cell per armour, main gun and drone level.
    std::vector<engine::Ref<engine::Image>> armorTrail;
    std::vector<engine::Ref<engine::Image>> mainGunTrail;
    std::vector<engine::Ref<engine::Image>> dronesTrail;
    /// The boy and girl variants of the helicopter, each with its second display object.
    engine::Ref<engine::GameObject> Helicopterboy;
    engine::Ref<engine::GameObject> Helicopterboy3D;
    engine::Ref<engine::GameObject> Helicoptergirl;
    engine::Ref<engine::GameObject> Helicoptergirl3D;
    /// The first and the second drone as shown in the hangar.
    engine::Ref<engine::GameObject> drones1;
    engine::Ref<engine::GameObject> drones2;
    /// Cells of a level not yet bought and of a level bought.
    engine::SpritePtr emptySpr;
    engine::SpritePtr upgradedSpr;
    /// Canvas whose drawing order is lowered when the hangar closes.
    engine::Ref<engine::Canvas> _PanoCanvas;
    /// The scene's HUD and start panel.
    engine::Ref<Pano_GameBase> _FGUI;
    engine::Ref<Pano_MainBase> Main;
};

/// Game UI of the scene "RotorAce"; one per scene. All fields are scene data.
class Helicopter_UIManager
    : public engine::ComponentWith<Helicopter_UIManagerData, SceneSingleton<Helicopter_UIManager>> {
public:
    /// The scene SwitchToGameOver loads.
    static constexpr const char* kSceneName = "RotorAce";
    /// Banked coins per level already bought: buying level n + 1 costs n x 1000.
    static constexpr int32_t kCostPerLevel = 1000;
    /// Drone level that shows the hangar's second drone.
    static constexpr int32_t kSecondDroneLevel = 10;
    /// Seconds the hangar stays open.
    static constexpr float kHangarSeconds = 1.f;
    /// Drawing order of _PanoCanvas once the hangar has closed.
    static constexpr int kClosedCanvasOrder = -10;

    /// Not read by any code.
    int32_t musicIndex = 0;

    Helicopter_UIManager() = default;

    /// "Play" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// The start panel's routine: a random level, readygo, the helicopter's SetUp, the game made
    /// touchable, Init with a random variant.
    void StartGameCallback();
    /// Shows variant `sexSelect` (1 girl, else boy), "0" in HUD rows 2 and 3, starts Play (whose
    /// first step, the upgrades included, runs at once), shows the banked coins. `mapLevel` is
    /// not used.
    void Init(int32_t mapLevel, int32_t sexSelect);
    /// Opens the hangar, upgrades, waits a second, closes it.
    engine::Routine Play();
    /// HUD row 1 shows `HP`.
    void SetPlayerHP(int32_t HP);
    /// The end of every game: banks the controller's Coin onto "coin" (BankCoins), then
    /// SwitchToGameOver.
    void GameOver();
    /// Adds the controller's Coin to the banked "coin", once per game (a second call, or the end
    /// of training after the game was over, banks nothing more), and says so in the report.
    void BankCoins();
    /// The end of training interrupts the game in progress: its coins are banked as at game over
    /// and written to the disk at once, before the end message goes out. Nothing when no game
    /// was started in this scene. (A reload by the HUD's buttons banks nothing: the player left
    /// that game.)
    void TrainingEnded();
    /// Loads "RotorAce" asynchronously, replacing the loaded scenes.
    void SwitchToGameOver();

    /// Registers, appends StartGameCallback to the start panel's routines, and asks to be told
    /// of the end of training (TrainingEnd).
    void awake() override;
    /// Stops listening for the end of training.
    void onDestroy() override;

private:
    // A game was started in this scene, and its coins are banked.
    bool playing_ = false;
    bool banked_ = false;

    void UpgradeArmor();
    void UpgradeGun();
    void UpgradeDrones();
};
