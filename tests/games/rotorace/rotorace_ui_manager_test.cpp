// The UI manager: what the hangar buys at a game start from the banked coins, what it shows,
// the helicopter variant, the HUD rows, and banking a game's coins at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

class UIManagerTest : public RotorAceTest {
protected:
    void SetUp() override {
        RotorAceTest::SetUp();
        load();
    }
    /// Cells of `trail` that show the bought picture.
    int bought(const std::vector<engine::Ref<engine::Image>>& trail) {
        int n = 0;
        for (const auto& cell : trail) n += cell.get()->sprite == ui().upgradedSpr ? 1 : 0;
        return n;
    }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o.get()->activeSelf(); }
};

TEST_F(UIManagerTest, TheHangarBuysEachUpgradeOneLevelAtATimeWhenTheCoinsPay) {
    struct Case {
        const char* what;
        float coins;
        int armor, gun, drones;  // stored before the start; -1: no value stored
        int armorLimit;          // the helicopter's maxUpgradedArmorLvl
        float coinsAfter;
        int armorAfter, gunAfter, dronesAfter;
        bool drones2Shown;
    };
    const std::vector<Case> cases = {
        {"armour bought for 2000, gun not for 1000, drone for 0", 2500, 2, 1, 0, 5, 500, 3, 1, 1,
         false},
        {"nothing stored: the free first drone only", 0, -1, -1, -1, 5, 0, 1, 1, 1, false},
        {"armour at the trail's end", 90000, 5, 5, 10, 5, 90000, 5, 5, 10, true},
        {"armour at the helicopter's default limit", 5000, 1, -1, 1, 1, 3000, 1, 2, 2, false},
        {"drones 9 bought up to 10 show the second drone", 9000, 5, 5, 9, 5, 0, 5, 5, 10, true},
        {"drones 3 bought up to 4 hide it", 3000, 5, 5, 3, 5, 0, 5, 5, 4, false},
        {"all three, one level each", 4500, 1, 2, 1, 5, 500, 2, 3, 2, false},
        {"armour and gun paid, the drone not", 3500, 1, 2, 1, 5, 500, 2, 3, 1, true},
        // A negative level (an edited settings file) counts as 0, and buys as from 0: for free.
        {"a negative armour level buys as from 0", 100, -3, 5, 10, 5, 100, 1, 5, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : {Helicopter_Const::ARMOR_LEVEL, Helicopter_Const::PLAYER_GUN_LEVEL,
                                Helicopter_Const::DRONES_LEVEL})
            settings().deleteKey(key);
        settings().setFloat(Helicopter_Const::COIN, c.coins);
        if (c.armor != -1) settings().setInt(Helicopter_Const::ARMOR_LEVEL, c.armor);
        if (c.gun >= 0) settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, c.gun);
        if (c.drones >= 0) settings().setInt(Helicopter_Const::DRONES_LEVEL, c.drones);
        player().maxUpgradedArmorLvl = c.armorLimit;
        ui().drones2.get()->setActive(true);  // shown before, to see it hidden
        ui().Init(1, 0);
        EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), c.coinsAfter);
        EXPECT_EQ(settings().getInt(Helicopter_Const::ARMOR_LEVEL, 1), c.armorAfter);
        EXPECT_EQ(settings().getInt(Helicopter_Const::PLAYER_GUN_LEVEL, 1), c.gunAfter);
        EXPECT_EQ(settings().getInt(Helicopter_Const::DRONES_LEVEL, 0), c.dronesAfter);
        EXPECT_EQ(bought(ui().armorTrail), std::max(c.armorAfter, 0));
        EXPECT_EQ(bought(ui().mainGunTrail), c.gunAfter);
        EXPECT_EQ(bought(ui().dronesTrail), c.dronesAfter);
        EXPECT_EQ(shown(ui().drones1), c.dronesAfter >= 1);
        EXPECT_EQ(shown(ui().drones2), c.drones2Shown);
        // The hangar shows the coins left after the purchases, as a whole number.
        EXPECT_EQ(textOf("Text_Coin"), std::to_string(static_cast<int>(c.coinsAfter)));
        ui().stopAllRoutines();
    }
}

TEST_F(UIManagerTest, TheStartShowsTheHangarForASecondAndTheHitPointsInTheHud) {
    settings().setFloat(Helicopter_Const::COIN, 2500.f);
    settings().setInt(Helicopter_Const::ARMOR_LEVEL, 2);
    pressStartButton();
    EXPECT_TRUE(shown(ui().hangar));
    EXPECT_TRUE(playing(&Helicopter_SoundManager::readygo));
    EXPECT_TRUE(controller().mapLevel >= 1 && controller().mapLevel <= 6);
    EXPECT_EQ(controller().mapLevelNext, controller().mapLevel);
    // The hit points come from the armour stored before the hangar bought the next level.
    EXPECT_EQ(textOf("Text_Score"), "300");
    EXPECT_EQ(textOf("Text_Level"), "0");
    EXPECT_EQ(textOf("Text_PassScore"), "0");
    EXPECT_EQ(textOf("Text_Coin"), "500");
    stepSeconds(1.1);
    EXPECT_FALSE(shown(ui().hangar));
    EXPECT_EQ(ui()._PanoCanvas.get()->sortingOrder, Helicopter_UIManager::kClosedCanvasOrder);
}

TEST_F(UIManagerTest, TheVariantShowsItsTwoObjectsOnly) {
    for (int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        for (auto* o : {&ui().Helicopterboy, &ui().Helicopterboy3D, &ui().Helicoptergirl,
                        &ui().Helicoptergirl3D})
            o->get()->setActive(false);
        ui().Init(1, sex);
        EXPECT_EQ(shown(ui().Helicopterboy), sex == 0);
        EXPECT_EQ(shown(ui().Helicopterboy3D), sex == 0);
        EXPECT_EQ(shown(ui().Helicoptergirl), sex == 1);
        EXPECT_EQ(shown(ui().Helicoptergirl3D), sex == 1);
        ui().stopAllRoutines();
    }
}

TEST_F(UIManagerTest, GameOverBanksTheGamesCoinsAndReloadsTheScene) {
    pressStart();
    settings().setFloat(Helicopter_Const::COIN, 120.f);
    controller().Coin = 35;
    const int32_t before = controller().gameObject().instanceId();
    ui().GameOver();
    EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 155.f);
    step(2);
    EXPECT_EQ(engine().activeSceneName(), "RotorAce");
    EXPECT_NE(controller().gameObject().instanceId(), before);
    // The new game waits on its start panel, since IsMain is still true.
    EXPECT_FALSE(controller().helicopteCanTouch);
}

}  // namespace
}  // namespace rotorace_test
