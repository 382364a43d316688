// Stored upgrade levels from a settings file edited or damaged by hand: each is read within its
// table (0 up to the helicopter's limit), said once in the log, and nothing overflows.

#include "games/rotorace/rotorace_upgrade_levels.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

class UpgradeLevelsTest : public RotorAceTest {};

TEST_F(UpgradeLevelsTest, StoredLevelsAreReadWithinTheirTables) {
    struct Case {
        int stored;
        int read;      // the level in force (armour table 0 to 5)
        bool logged;   // one line names the stored value
    };
    const std::vector<Case> cases = {
        {INT_MIN, 0, true}, {-1, 0, true}, {0, 0, false}, {3, 3, false},
        {5, 5, false},      {6, 5, true},  {INT_MAX, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        makeEngine(1280, 720);
        settings().setInt(Helicopter_Const::ARMOR_LEVEL, c.stored);
        settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, c.stored);
        settings().setInt(Helicopter_Const::DRONES_LEVEL, c.stored);
        settings().setFloat(Helicopter_Const::COIN, 0.f);
        engine::LogCapture log;
        load();
        pressStart();

        // Hit points: the base and 100 a level of the armour in force, never 0 or a wrapped sum.
        EXPECT_EQ(player().hitPoints(), 100 + 100 * c.read);
        // The gun fires the bullet of its level in force (the table's first for 0).
        const auto choice = player().choose(Helicopter_Const::PLAYER_TAG,
                                            Helicopter_UpgradeLevels::Gun(settings()),
                                            Helicopter_UpgradeLevels::Drones(settings()));
        EXPECT_EQ(choice.index, std::max(c.read, 1) - 1);
        // The hangar counted a negative level as 0 and bought level 1 for nothing; a level past
        // the table is at its top and buys nothing. The stored value is otherwise kept.
        const int armourAfter = c.stored <= 0 ? 1 : c.stored;
        EXPECT_EQ(settings().getInt(Helicopter_Const::ARMOR_LEVEL), armourAfter);
        EXPECT_FLOAT_EQ(settings().getFloat(Helicopter_Const::COIN), 0.f);
        // Drones: 0 none, up to the top both (the drone limit is 10).
        const int drones = std::clamp(c.stored, 0, 10);
        EXPECT_EQ(player().drones1.get()->gameObject().activeSelf(), drones >= 1);

        const std::string line = "stored armorLvl " + std::to_string(c.stored) +
                                 " is out of range (0 to 5), read as " + std::to_string(c.read);
        int lines = 0;
        for (const std::string& l : log.lines()) lines += l == line ? 1 : 0;
        EXPECT_EQ(lines, c.logged ? 1 : 0) << "once, however often the level is read";
    }
}

TEST_F(UpgradeLevelsTest, HitPointsAddedAtEveryStartHoldAtTheLargestInt) {
    makeEngine(1280, 720);
    settings().setInt(Helicopter_Const::ARMOR_LEVEL, 5);
    load();
    player().maxUpgradedArmorLvl = INT_MAX;
    settings().setInt(Helicopter_Const::ARMOR_LEVEL, INT_MAX);
    player().SetUp();
    player().SetUp();
    EXPECT_EQ(player().hitPoints(), INT_MAX);
}

}  // namespace
}  // namespace rotorace_test
