// The path: the worked examples with scripted draws, the theme's obstacle group, and the path
// as the real scene starts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "frame/event_center.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

/// The spawner with its draws scripted: each draw takes the next scripted value, and the lowest
/// value of the range once the script is used up.
class ScriptedSpawner : public Skyhop_PlatFormSpawner {
public:
    std::deque<int> draws;

protected:
    int drawRange(int lo, int hi) override {
        if (draws.empty()) return lo;
        const int v = draws.front();
        draws.pop_front();
        EXPECT_TRUE(v >= lo && v < hi) << v << " outside [" << lo << ", " << hi << ")";
        return v;
    }
};

/// One placed platform: where, and the template it was copied from.
struct Placed {
    engine::Vec2 at;
    std::string kind;
};

class SkyhopSpawnerTest : public SkyhopTest {
protected:
    /// "Skyhop" with its spawner replaced by a scripted one starting at `start`.
    void loadScripted(engine::Vec3 start, std::vector<int> draws) {
        registerVariant("SkyhopScripted", [start, draws](engine::Scene& s) {
            for (const auto& root : s.roots())
                if (root->getComponent<Skyhop_PlatFormSpawner>()) root->setActive(false);
            auto& spawner = s.createObject("ScriptedSpawner").addComponent<ScriptedSpawner>();
            spawner.startSpawnPos = start;
            spawner.draws.assign(draws.begin(), draws.end());
        });
        load("SkyhopScripted");
    }
    ScriptedSpawner& spawner() { return *engine().findObjectOfType<ScriptedSpawner>(); }

    /// The platforms activated since the last call, in no particular order.
    std::vector<Placed> newlyPlaced() {
        std::vector<Placed> out;
        for (engine::GameObject* o : engine().findGameObjectsWithTag("PlatForm")) {
            if (!seen_.insert(o).second) continue;
            const engine::Vec3 p = o->transform().position();
            out.push_back({{p.x, p.y}, o->name()});
        }
        return out;
    }
    /// `actual` holds exactly the platforms of `expected` (positions within 1e-3).
    static void expectSame(std::vector<Placed> actual, std::vector<Placed> expected,
                           const std::string& what) {
        auto byPlace = [](const Placed& a, const Placed& b) {
            return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
        };
        std::sort(actual.begin(), actual.end(), byPlace);
        std::sort(expected.begin(), expected.end(), byPlace);
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].at.x, expected[i].at.x, 1e-3f) << what << " #" << i;
            EXPECT_NEAR(actual[i].at.y, expected[i].at.y, 1e-3f) << what << " #" << i;
            EXPECT_EQ(actual[i].kind.rfind(expected[i].kind, 0), 0u)
                << what << " #" << i << ": " << actual[i].kind;
        }
    }

    std::set<engine::GameObject*> seen_;
};

// Draws, in the order the spawner asks: the theme; then per step a new run's length when the
// path turns, the obstacle side, the special kind when a run ends (0 common, 1 themed, 2 spikes),
// the diamond draw.

TEST_F(SkyhopSpawnerTest, FirstRunOfOneEndsWithAnObstacleAndThePathTurnsRight) {
    loadScripted({0.f, 0.f, 0.f}, {0, /*1*/ 1, 0, 0, /*2*/ 0, 0, 0, /*3*/ 2, 0, 0});
    expectSame(newlyPlaced(),
               {{{0.f, 0.f}, "NormalPlatform"},
                {{-0.554f, 0.645f}, "CommonPlatform_"},
                {{-1.108f, 1.29f}, "NormalPlatform"},
                {{-0.554f, 1.935f}, "NormalPlatform"},
                {{0.f, 2.58f}, "CommonPlatform_"}},
               "first five steps");
    EXPECT_FALSE(spawner().climbingLeft());
}

TEST_F(SkyhopSpawnerTest, SpikePlatformClimbingRightStartsAFalseBranchToTheLeftForFourSteps) {
    // Steps 1-3 bring the path to (0, 0) climbing right; step 4 is the spike platform there and
    // step 5 the first of the four steps after it.
    loadScripted({0.554f, -1.935f, 0.f},
                 {0, /*1*/ 1, 0, 0, /*2*/ 0, 0, 0, /*3*/ 1, 0, 0, /*4*/ 0, 2, 0});
    struct Row {
        const char* what;
        std::vector<Placed> placed;
    };
    const Row rows[] = {
        {"start",
         {{{0.554f, -1.935f}, "NormalPlatform"},
          {{0.f, -1.29f}, "CommonPlatform_"},
          {{-0.554f, -0.645f}, "NormalPlatform"},
          {{0.f, 0.f}, "SpikePlatformLeft"},
          {{0.554f, 0.645f}, "NormalPlatform"},
          {{-1.65f, 0.645f}, "NormalPlatform"}}},
        {"step 6", {{{1.108f, 1.29f}, "NormalPlatform"}, {{-2.204f, 1.29f}, "NormalPlatform"}}},
        {"step 7", {{{1.662f, 1.935f}, "NormalPlatform"}, {{-2.758f, 1.935f}, "NormalPlatform"}}},
        {"step 8", {{{2.216f, 2.58f}, "NormalPlatform"}, {{-3.312f, 2.58f}, "NormalPlatform"}}},
        {"step 9: the path turns", {{{2.77f, 3.225f}, "NormalPlatform"}}},
    };
    for (const Row& row : rows) {
        if (&row != &rows[0]) EventCenter::Broadcast(EventDefine::Show_Skyhop_DecidePath);
        expectSame(newlyPlaced(), row.placed, row.what);
    }
    EXPECT_TRUE(spawner().climbingLeft());
    EXPECT_FALSE(spawner().falseBranchRunning());
    // The left spike platform keeps its spikes on the side of the false branch.
    engine::GameObject* spike = platformAt({0.f, 0.f, 0.f});
    ASSERT_NE(spike, nullptr);
    EXPECT_LT(spike->findChild("Spikes")->transform().localPosition().x, 0.f);
}

TEST_F(SkyhopSpawnerTest, WinterThemeOnlyAtIndexTwoPicksTheWinterGroup) {
    struct Case {
        int theme;
        Skyhop_PaltformGroup group;
        const char* themed;  // the template of a themed obstacle platform
    };
    const Case cases[] = {
        {0, Skyhop_PaltformGroup::Grass, "GrassPlatform_"},
        {1, Skyhop_PaltformGroup::Grass, "GrassPlatform_"},
        {2, Skyhop_PaltformGroup::Winter, "WinterPlatform_"},
        {3, Skyhop_PaltformGroup::Grass, "GrassPlatform_"},
    };
    for (const Case& c : cases) {
        makeEngine(1280, 720);
        seen_.clear();
        loadScripted({0.f, 0.f, 0.f}, {c.theme, /*1*/ 1, 0, 0, /*2*/ 0, 1, 0});
        EXPECT_EQ(spawner().platformGroup(), c.group) << c.theme;
        const auto& themes = Skyhop_ManagerVars::Instance()->platformThemeSpriteList;
        EXPECT_EQ(spawner().platformSprite(), themes[static_cast<size_t>(c.theme)]) << c.theme;
        engine::GameObject* special = platformAt({-0.554f, 0.645f, 0.f});
        ASSERT_NE(special, nullptr) << c.theme;
        EXPECT_EQ(special->name().rfind(c.themed, 0), 0u) << c.theme << ": " << special->name();
    }
}

TEST_F(SkyhopSpawnerTest, SceneStartsWithFivePathPlatformsNoDiamondAndThePlayerAboveTheFirst) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        makeEngine(1280, 720);
        engine::random().seed(seed);
        load();
        const engine::Vec3 first = scenes::skyhop::kStartSpawnPos;
        EXPECT_NE(platformAt(first), nullptr) << seed;
        // One platform per step up the five steps (two where a false branch runs beside).
        std::vector<int> perStep(7, 0);
        for (const engine::Vec3& p : platforms()) {
            const int k = static_cast<int>(std::lround((p.y - first.y) / 0.645f));
            ASSERT_TRUE(k >= 0 && k < 5) << seed << ": a platform at y " << p.y;
            ++perStep[static_cast<size_t>(k)];
        }
        for (int k = 0; k < 5; ++k)
            EXPECT_GE(perStep[static_cast<size_t>(k)], 1) << seed << " step " << k;
        EXPECT_TRUE(engine().findGameObjectsWithTag("PickUp").empty()) << seed;
        EXPECT_EQ(player()->transform().position(), Skyhop_PlatFormSpawner::kPlayerStart) << seed;
    }
}

}  // namespace
}  // namespace skyhop_test
