// The pool and the platforms: stock, reuse and growth, obstacle mirroring, the fall countdown
// and the clean-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/rigidbody2d.h"
#include "engine/platform/random.h"
#include "games/skyhop/skyhop_platform_script.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

class SkyhopPoolTest : public SkyhopTest {
protected:
    /// "Skyhop" with the pool's initial stock set to `count`.
    void loadWithStock(int count, int normal = 0) {
        registerVariant("SkyhopStock", [count, normal](engine::Scene& s) {
            for (const auto& root : s.roots())
                if (auto* p = root->getComponent<Skyhop_ObjectPool>()) {
                    p->InitSpawnCount = count;
                    p->NormalSpawnCount = normal;
                }
        });
        load("SkyhopStock");
    }
    /// The pool's copies in creation order (the children of its object).
    std::vector<engine::GameObject*> copies() {
        std::vector<engine::GameObject*> out;
        engine::GameObject& o = pool().gameObject();
        for (size_t i = 0; i < o.childCount(); ++i) out.push_back(o.child(i));
        return out;
    }
};

struct Kind {
    const char* name;
    engine::GameObject* (Skyhop_ObjectPool::*get)();
    size_t Skyhop_ObjectPool::Counts::*count;
};
const Kind kKinds[] = {
    {"normal", &Skyhop_ObjectPool::GetNormalPlatform, &Skyhop_ObjectPool::Counts::normal},
    {"common", &Skyhop_ObjectPool::GetCommonPlatform, &Skyhop_ObjectPool::Counts::common},
    {"grass", &Skyhop_ObjectPool::GetGrassPlatform, &Skyhop_ObjectPool::Counts::grass},
    {"winter", &Skyhop_ObjectPool::GetWinterPlatform, &Skyhop_ObjectPool::Counts::winter},
    {"left spikes", &Skyhop_ObjectPool::GetLeftSpikePlatform,
     &Skyhop_ObjectPool::Counts::spikeLeft},
    {"right spikes", &Skyhop_ObjectPool::GetRightSpikePlatform,
     &Skyhop_ObjectPool::Counts::spikeRight},
    {"death effect", &Skyhop_ObjectPool::GetDeathEffectPre,
     &Skyhop_ObjectPool::Counts::deathEffect},
    {"diamond", &Skyhop_ObjectPool::GetDiamondPre, &Skyhop_ObjectPool::Counts::diamond},
};

TEST_F(SkyhopPoolTest, WithoutStockEveryRequestMakesACopyAndAFreeOneIsHandedOutAgain) {
    loadWithStock(0);
    // The path's first five platforms are the only copies, all in use.
    for (engine::GameObject* c : copies()) EXPECT_TRUE(c->activeSelf()) << c->name();
    for (const Kind& k : kKinds) {
        const size_t before = pool().counts().*k.count;
        engine::GameObject* first = (pool().*k.get)();
        ASSERT_NE(first, nullptr) << k.name;
        EXPECT_FALSE(first->activeSelf()) << k.name;
        EXPECT_EQ(first->parent(), &pool().gameObject()) << k.name;
        EXPECT_EQ(pool().counts().*k.count, before + 1) << k.name;
        // Not activated yet: the same copy again, and no growth.
        EXPECT_EQ((pool().*k.get)(), first) << k.name;
        EXPECT_EQ(pool().counts().*k.count, before + 1) << k.name;
        // Every copy of the kind in use: the list grows by one.
        first->setActive(true);
        engine::GameObject* second = (pool().*k.get)();
        EXPECT_NE(second, first) << k.name;
        EXPECT_EQ(pool().counts().*k.count, before + 2) << k.name;
    }
}

TEST_F(SkyhopPoolTest, InitialStockHoldsEveryTemplateInOrderAndAllOfItFree) {
    loadWithStock(3);
    const Skyhop_ObjectPool::Counts n = pool().counts();
    EXPECT_GE(n.normal, 3u);
    EXPECT_EQ(n.common, 6u);  // two templates, three passes
    EXPECT_EQ(n.grass, 6u);
    EXPECT_EQ(n.winter, 6u);
    EXPECT_EQ(n.spikeLeft, 3u);
    EXPECT_EQ(n.spikeRight, 3u);
    EXPECT_EQ(n.deathEffect, 3u);
    EXPECT_EQ(n.diamond, 3u);

    // Group copies repeat the group in its order.
    std::vector<std::string> common;
    for (engine::GameObject* c : copies())
        if (c->name().rfind("CommonPlatform_", 0) == 0) common.push_back(c->name());
    ASSERT_GE(common.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(common[i], "CommonPlatform_" + std::to_string(i % 2)) << i;

    // Nothing of the stock but the path's platforms is in use before the first jump.
    for (engine::GameObject* c : copies()) {
        if (c->name() == "DeathEffect" || c->name() == "Diamond") {
            EXPECT_FALSE(c->activeSelf());
        }
    }
}

TEST_F(SkyhopPoolTest, ALargerPlainStockAddsPlainPlatformsOnlyAndNeedsAStockAtAll) {
    // The same path each time: the stock draws nothing, the path does.
    auto countsWith = [&](int count, int normal) {
        engine::random().seed(7);
        loadWithStock(count, normal);
        return pool().counts();
    };
    struct Case {
        int count, normal;
        bool larger;  // the plain list holds exactly `normal` copies
    };
    const Case cases[] = {{3, 12, true}, {3, 2, false}, {0, 12, false}};
    for (const Case& c : cases) {
        const Skyhop_ObjectPool::Counts plain = countsWith(c.count, 0);
        const Skyhop_ObjectPool::Counts n = countsWith(c.count, c.normal);
        const std::string label = std::to_string(c.count) + "/" + std::to_string(c.normal);
        EXPECT_EQ(n.normal, c.larger ? static_cast<size_t>(c.normal) : plain.normal) << label;
        EXPECT_EQ(n.common, plain.common) << label;
        EXPECT_EQ(n.grass + n.winter, plain.grass + plain.winter) << label;
        EXPECT_EQ(n.spikeLeft + n.spikeRight, plain.spikeLeft + plain.spikeRight) << label;
        EXPECT_EQ(n.diamond + n.deathEffect, plain.diamond + plain.deathEffect) << label;
    }
}

TEST_F(SkyhopPoolTest, MirroringIsRelativeToWhereTheObstacleStandsNow) {
    struct Case {
        std::vector<int> dirs;
        float side;  // of the obstacle afterwards, relative to where it started
    };
    const Case cases[] = {
        {{1}, 1.f}, {{0}, -1.f}, {{0, 0}, 1.f}, {{0, 1}, -1.f}, {{1, 0}, -1.f}, {{0, 0, 0}, -1.f},
    };
    load();
    for (const Case& c : cases) {
        engine::GameObject* platform = pool().GetCommonPlatform();
        auto* script = platform->getComponent<Skyhop_PlatFormScript>();
        ASSERT_TRUE(script->Obstacle);
        const engine::Vec3 start = script->Obstacle->localPosition();
        for (int dir : c.dirs) script->Init(nullptr, dir, 7.f);
        const engine::Vec3 now = script->Obstacle->localPosition();
        EXPECT_FLOAT_EQ(now.x, c.side * start.x) << c.dirs.size() << " set-ups";
        EXPECT_FLOAT_EQ(now.y, start.y);
        platform->setActive(true);  // the next case takes a fresh copy
    }
}

TEST_F(SkyhopPoolTest, PlatformsFallSevenSecondsAfterTheFirstJumpAndAreFreeOneSecondLater) {
    load();
    pressStart();
    ASSERT_TRUE(settle());
    engine::GameObject* first = platformAt(scenes::skyhop::kStartSpawnPos);
    ASSERT_NE(first, nullptr);
    auto* body = first->getComponent<engine::Rigidbody2D>();
    // The countdown waits for the first jump, however long the game has been started.
    stepSeconds(3.0);
    EXPECT_FLOAT_EQ(first->getComponent<Skyhop_PlatFormScript>()->remainingFallTime(), 7.f);

    tapSide(sideOfNextPlatform());
    const double jumped = engine().time();
    ASSERT_TRUE(stepUntil([&] { return body->bodyType() == engine::BodyType::Dynamic; }, 10.0));
    EXPECT_NEAR(engine().time() - jumped, 7.0, 2 * kStep);
    EXPECT_TRUE(first->activeSelf());
    ASSERT_TRUE(stepUntil([&] { return !first->activeSelf(); }, 3.0));
    EXPECT_NEAR(engine().time() - jumped, 8.0, 3 * kStep);
}

TEST_F(SkyhopPoolTest, PauseFreezesTheCountdownAndTheCleanUp) {
    load();
    pressStart();
    ASSERT_TRUE(settle());
    tapSide(sideOfNextPlatform());
    ASSERT_TRUE(settle());
    gm().IsPause = true;
    auto* script =
        platformAt(scenes::skyhop::kStartSpawnPos)->getComponent<Skyhop_PlatFormScript>();
    const float left = script->remainingFallTime();
    stepSeconds(10.0);
    EXPECT_FLOAT_EQ(script->remainingFallTime(), left);
    EXPECT_TRUE(script->gameObject().activeSelf());
    gm().IsPause = false;
    step();
    EXPECT_LT(script->remainingFallTime(), left);
}

}  // namespace
}  // namespace skyhop_test
