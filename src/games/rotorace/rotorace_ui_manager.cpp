/*
 * Carries a game from the start signal to its banked coins. The start panel calls
 * StartGameCallback, which draws the level, sets up the helicopter and calls Init; Init starts
 * Play, whose upgrades are done before the pools and guns are stocked. A game ends through
 * GameOver or TrainingEnded, and both bank through BankCoins, where one flag keeps the coins from
 * being added twice. Upgrades spend from the same stored amount that banking adds to.
 */
#include "games/rotorace/rotorace_ui_manager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/training_end.h"
#include "frame/training_report.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_upgrade_levels.h"
#include "resources/resource_manager.h"

namespace {

using Sounds = Helicopter_SoundManager;
using Trail = std::vector<engine::Ref<engine::Image>>;

// An unset reference is skipped, so the callers here and below need no null checks of their own.
void activate(const engine::Ref<engine::GameObject>& o, bool on = true) {
    if (engine::GameObject* object = o.get()) object->setActive(on);
}

void paint(const engine::Ref<engine::Image>& cell, const engine::SpritePtr& sprite) {
    if (engine::Image* image = cell.get()) image->sprite = sprite;
}

// Whole numbers without a fraction, anything else with its digits ("%g" would turn large
// amounts into exponent notation).
std::string coinText(float coins) {
    // The finite test and the bound keep the cast within what a long long can hold. 1500 gives
    // "1500" and 12.5 gives "12.50".
    if (std::isfinite(coins) && coins == std::floor(coins) && std::fabs(coins) < 1e15f)
        return std::to_string(static_cast<long long>(coins));
    // The largest float has 39 digits before the point, so sign, point and two decimals still fit.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(coins));
    return buffer;
}

}  // namespace

void Helicopter_UIManager::registerCalls(engine::CallTable& table) {
    table.routine("Play", &Helicopter_UIManager::Play);
}

void Helicopter_UIManager::awake() {
    SceneSingleton<Helicopter_UIManager>::awake();
    if (Pano_MainBase* panel = Main.get())
        panel->MyDelegate.add(this, &Helicopter_UIManager::StartGameCallback);
    TrainingEnd::Add(CallBack<>(this, &Helicopter_UIManager::TrainingEnded));
}

void Helicopter_UIManager::onDestroy() {
    // Names the same object and method as the entry made in awake; left in place, that entry would
    // call into a destroyed component.
    TrainingEnd::Remove(CallBack<>(this, &Helicopter_UIManager::TrainingEnded));
}

void Helicopter_UIManager::StartGameCallback() {
    // The upper end is left out: levels 1 to 6.
    const int32_t level = engine::random().range(1, 7);
    TrainingReport::GameStarted();
    TrainingReport::GameLevel(level);
    // Reports zero at the start; BankCoins reports the real amount at the end.
    TrainingReport::GameCoinsBanked(0);
    // A second firing in the same scene starts another game, whose coins are banked anew.
    playing_ = true;
    banked_ = false;
    Helicopter_HGameController* c = Helicopter_HGameController::Current();
    if (c) {
        c->mapLevel = level;
        c->mapLevelNext = level;
    }
    Sounds::play(&Sounds::readygo);
    if (Helicopter_PlayerController* player = Helicopter_PlayerController::Instance())
        player->SetUp();
    if (c) c->helicopteCanTouch = true;
    // Play runs up to its wait inside this call, so the upgrades are bought by the time it returns
    // and the stocking below works with the new levels.
    Init(level, engine::random().range(0, 2));
    // The level and the upgrades are settled: every pool gets its stock before play begins (the
    // reasoned departure from the pools' rule, and what it does to the wave's timetable, is
    // written at Helicopter_HGameController::StockPools).
    if (c) c->StockPools();
    if (Helicopter_PlayerController* player = Helicopter_PlayerController::Instance())
        player->StockGuns();
}

void Helicopter_UIManager::Init(int32_t /*mapLevel*/, int32_t sexSelect) {
    // Only the chosen pair is switched on; the other is left as it stands, not hidden.
    if (sexSelect == 1) {
        activate(Helicoptergirl3D);
        activate(Helicoptergirl);
    } else {
        activate(Helicopterboy3D);
        activate(Helicopterboy);
    }
    if (Pano_GameBase* hud = _FGUI.get()) {
        hud->SetValueText(2, "0");
        hud->SetValueText(3, "0");
    }
    // Has to come before the total is read: the text then shows what the upgrades left over.
    startRoutine(Play());
    if (engine::Text* text = totalCoinInHangar.get())
        text->setText(
            coinText(engine::Engine::current().settings().getFloat(Helicopter_Const::COIN, 0.f)));
}

engine::Routine Helicopter_UIManager::Play() {
    Sounds::play(&Sounds::click);
    activate(hangar);
    // The order decides who gets scarce coins. With 1500 coins, armour and gun at level 1 and
    // drones at 0, armour takes 1000, the gun cannot be paid from the remaining 500, and the first
    // drone level costs nothing.
    UpgradeArmor();
    UpgradeGun();
    UpgradeDrones();
    co_await engine::waitSeconds(kHangarSeconds);
    activate(hangar, false);
    if (engine::Canvas* canvas = _PanoCanvas.get()) canvas->sortingOrder = kClosedCanvasOrder;
    Sounds::play(&Sounds::click);
}

void Helicopter_UIManager::SetPlayerHP(int32_t HP) {
    if (Pano_GameBase* hud = _FGUI.get()) hud->SetValueText(1, std::to_string(HP));
}

void Helicopter_UIManager::GameOver() {
    // Banked first, while the controller holding the coins is still there; the reload replaces its
    // scene.
    BankCoins();
    SwitchToGameOver();
}

void Helicopter_UIManager::BankCoins() {
    if (banked_) return;
    banked_ = true;
    engine::SettingsStore& settings = engine::Engine::current().settings();
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    // Without a controller the game counts as banked with 0 coins, and that 0 is still reported.
    const int32_t coins = c ? c->Coin : 0;
    // Read afresh, since the upgrades may have spent from it since the game began.
    const float banked = settings.getFloat(Helicopter_Const::COIN, 0.f);
    settings.setFloat(Helicopter_Const::COIN, banked + static_cast<float>(coins));
    TrainingReport::GameCoinsBanked(coins);
}

void Helicopter_UIManager::TrainingEnded() {
    // After a game over the coins are already in the settings, so this leaves without banking or
    // flushing.
    if (!playing_ || banked_) return;
    BankCoins();
    // On the disk before the host hears of the end: a host that closes the module (or dies)
    // right after the end message loses none of them. A failed write is logged and retried
    // with the frame's own save.
    engine::Engine::current().settings().flush();
}

void Helicopter_UIManager::SwitchToGameOver() {
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(kSceneName, false);
}

namespace {

enum class Kind { Armor, Gun, Drones };

// What sets one upgrade apart: its settings key, the level assumed when nothing is stored, and the
// kind that selects the extra display steps.
struct Upgrade {
    const char* key;
    int def;
    Kind kind;
};

}  // namespace

// The three upgrades share one rule; only their data differ.
static void upgrade(Helicopter_UIManager& ui, const Upgrade& u, const Trail& trail, int limit) {
    engine::SettingsStore& settings = engine::Engine::current().settings();
    // Within its table: a negative level counts (and buys) as 0, one past the top as the top.
    const int level = Helicopter_UpgradeLevels::Read(settings, u.key, u.def, limit);
    // Cells below the level show as bought: level 3 fills cells 0 to 2, and cell 3 is the one a
    // purchase fills next.
    for (size_t i = 0; i < trail.size(); ++i)
        paint(trail[i], static_cast<int>(i) < level ? ui.upgradedSpr : ui.emptySpr);
    if (u.kind == Kind::Drones) {
        if (level >= 1) activate(ui.drones1);
        if (level == limit) activate(ui.drones2);
    }
    // Nothing to buy at the limit or when the trail has no further cell; this also keeps the index
    // into the trail below in range.
    if (static_cast<size_t>(level) >= trail.size() || level >= limit) return;
    // Level 0 to 1 is free and 3 to 4 costs 3000. The product is taken in double, so a high level
    // cannot overflow an integer.
    const double cost = static_cast<double>(level) * Helicopter_UIManager::kCostPerLevel;
    const float coins = settings.getFloat(Helicopter_Const::COIN, 0.f);
    // Written as a negated comparison so that a stored NaN buys nothing.
    if (!(coins >= static_cast<float>(cost))) return;
    settings.setFloat(Helicopter_Const::COIN, coins - static_cast<float>(cost));
    // Counts from the level as read, so a stored -3, read as 0, becomes 1 after a purchase.
    settings.setInt(u.key, level + 1);
    const engine::Ref<engine::Image>& cell = trail[static_cast<size_t>(level)];
    paint(cell, ui.upgradedSpr);
    // Follows the painting, because the native size is that of the sprite now in the cell.
    if (u.kind == Kind::Gun)
        if (engine::Image* image = cell.get()) image->setNativeSize();
    if (u.kind == Kind::Drones) {
        activate(ui.drones1);
        activate(ui.drones2, level + 1 == Helicopter_UIManager::kSecondDroneLevel);
    }
}

namespace {
// The callers pass 1 as the limit without a helicopter, so a higher stored level then shows as 1
// and no level beyond 1 is bought.
int limitOf(int32_t Helicopter_PlayerController::*field, int fallback) {
    const Helicopter_PlayerController* player = Helicopter_PlayerController::Instance();
    return player ? player->*field : fallback;
}
}  // namespace

void Helicopter_UIManager::UpgradeArmor() {
    upgrade(*this, {Helicopter_Const::ARMOR_LEVEL, 1, Kind::Armor}, armorTrail,
            limitOf(&Helicopter_PlayerController::maxUpgradedArmorLvl, 1));
}

void Helicopter_UIManager::UpgradeGun() {
    upgrade(*this, {Helicopter_Const::PLAYER_GUN_LEVEL, 1, Kind::Gun}, mainGunTrail,
            limitOf(&Helicopter_PlayerController::maxUpgradedGunLvl, 1));
}

void Helicopter_UIManager::UpgradeDrones() {
    // The default is 0 here, not 1 as for armour and gun, so a new player's first drone level is
    // bought for nothing.
    upgrade(*this, {Helicopter_Const::DRONES_LEVEL, 0, Kind::Drones}, dronesTrail,
            limitOf(&Helicopter_PlayerController::maxUpgradedDronesLvl, 1));
}
