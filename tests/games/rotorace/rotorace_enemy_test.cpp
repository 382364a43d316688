// What every enemy shares: hits by the helicopter's bullets and the bar, the kill with its
// rewards by name and level, and the bursts of the shared firing routine.

#include <gtest/gtest.h>

#include <string>

#include "rotorace_actors_fixture.h"

namespace rotorace_test {
namespace {

// The pools here start empty, as the game's own rules make them, so that their growth shows.
class EnemyTest : public ActorTest {
protected:
    EnemyTest() { stockPools_ = false; }
};

TEST_F(EnemyTest, BulletsOfThePlayerTakeTheirDamageAndShrinkTheBar) {
    struct Case {
        const char* bullet;
        int hp, damage;
        int hpAfter;
        float bar;
        bool killed;
    };
    const Case cases[] = {
        {"PlayerBullet_1", 10, 10, 0, 0.f, true},      // exactly enough
        {"PlayerBullet_1", 100, 70, 30, 0.3f, false},  // 30 of 100 left
        {"DroneBullet1_1", 100, 70, 30, 0.3f, false},  // "Mini PBullet" hits alike
        {"PlayerBullet_1", 10, 25, -15, 0.f, true},    // overkill: the bar stays at 0
        {"EnemyBullet", 100, 70, 100, 1.f, false},     // "EBullet" passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bullet) + " " + std::to_string(c.damage) + " on " +
                     std::to_string(c.hp));
        startGame();
        Helicopter_EnemySoldier& enemy = release(1);
        step();
        enemy.HP = c.hp;
        enemy.start();  // full hit points = HP, as on the enemy's first frame
        const int kills = controller().KilledEnemy;
        engine::GameObject& bullet = spawn(c.bullet, enemy.transform().position());
        bullet.getComponent<Helicopter_BulletMove>()->damage = c.damage;
        step();
        EXPECT_EQ(enemy.HP, c.hpAfter);
        EXPECT_FLOAT_EQ(enemy.hpBar.get()->localScale().x, c.bar);
        EXPECT_EQ(enemy.gameObject().activeSelf(), !c.killed);
        EXPECT_EQ(controller().KilledEnemy, kills + (c.killed ? 1 : 0));
        // A player's bullet is used up by the hit; an enemy bullet flies on.
        EXPECT_EQ(bullet.activeSelf(), std::string(c.bullet) == "EnemyBullet");
    }
}

TEST_F(EnemyTest, AKillRewardsByNameAndLevel) {
    enum Target { NormalBoss, BigBoss, Tower, Soldier };
    struct Case {
        const char* what;
        Target target;
        int level;
        bool bossDead1Before, bossDead2Before, gameOverBefore;
        bool bossDead1, bossDead2;
        bool bossBonus, enemyBonus, victory;
    };
    const Case cases[] = {
        {"level 5, first boss", NormalBoss, 5, false, false, false, true, false, false, false,
         false},
        {"level 5, second boss", NormalBoss, 5, true, false, false, true, false, true, false, true},
        {"level 6, first boss", NormalBoss, 6, false, false, false, true, false, false, false,
         false},
        {"level 6, second boss", NormalBoss, 6, true, false, false, true, true, false, false,
         false},
        {"level 6, big boss", BigBoss, 6, true, true, false, true, true, true, false, true},
        {"level 3, single boss", NormalBoss, 3, false, false, false, false, false, true, false,
         true},
        {"a tower", Tower, 3, false, false, false, false, false, false, true, false},
        {"a soldier after game over", Soldier, 2, false, false, true, false, false, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame();
        Helicopter_HGameController& k = controller();
        k.mapLevel = c.level;
        k.BossDead_1 = c.bossDead1Before;
        k.BossDead_2 = c.bossDead2Before;
        Helicopter_Enemy* enemy = nullptr;
        if (c.target == NormalBoss) {
            k.normalBoss.get()->setActive(true);
            enemy = &normalBoss(*k.normalBoss.get());
        } else if (c.target == BigBoss) {
            k.bigBoss.get()->setActive(true);
            enemy = &bigBoss();
        } else {
            enemy = c.target == Tower ? &releaseTower() : &release(2);
        }
        step();
        k.GameOver = c.gameOverBefore;
        const size_t coinsBefore = [&] {
            size_t n = 0;
            for (const auto& coin : k.coinList) n += coin.get()->activeSelf() ? 1 : 0;
            return n;
        }();
        shoot(*enemy, enemy->HP);

        EXPECT_EQ(k.KilledEnemy, 1);
        EXPECT_EQ(k.BossDead_1, c.bossDead1);
        EXPECT_EQ(k.BossDead_2, c.bossDead2);
        EXPECT_EQ(k.BossBonus, c.bossBonus ? enemy->bonus : 0);
        EXPECT_EQ(k.EnemyBonus, c.enemyBonus ? enemy->bonus : 0);
        EXPECT_EQ(k.Win, c.victory);
        EXPECT_EQ(k.GetDataScore, k.BossBonus + k.EnemyBonus);
        size_t coinsAfter = 0;
        for (const auto& coin : k.coinList) coinsAfter += coin.get()->activeSelf() ? 1 : 0;
        EXPECT_EQ(coinsAfter - coinsBefore, static_cast<size_t>(enemy->amountOfCoin));
        EXPECT_GT(enemy->amountOfCoin, 0);
        // A normal boss leaves with its rig; every other enemy by itself.
        EXPECT_FALSE(enemy->gameObject().activeInHierarchy());
        if (c.target == NormalBoss) {
            EXPECT_FALSE(k.normalBoss.get()->activeSelf());
        }
        EXPECT_FALSE(k.explosionList.empty());
    }
}

TEST_F(EnemyTest, BurstsOfThreeShotsATenthApartEveryTwoSecondsFromEachFirePoint) {
    Helicopter_Enemy& boss = bigBoss();
    boss.bulletLimit = 3;
    boss.fireRate = 0.1f;
    controller().bigBoss.get()->setActive(true);
    const std::vector<double> times = launches(*controller().bulletsHolder.get(), 2.6);
    // Three fire points, so three bullets at each moment.
    ASSERT_EQ(times.size(), 18u);
    expectTimes(moments(times), {0.0, 0.1, 0.2, 2.2, 2.3, 2.4});

    // Each fire point is the big boss's own, at its turrets, left of its centre.
    const engine::Vec3 at = boss.transform().position();
    for (const char* tag : {Helicopter_Const::FIRE_POINT_1_TAG, Helicopter_Const::FIRE_POINT_2_TAG,
                            Helicopter_Const::FIRE_POINT_3_TAG}) {
        const engine::GameObject* point = engine().findWithTag(tag);
        ASSERT_NE(point, nullptr);
        EXPECT_LT(point->transform().position().x, at.x);
        EXPECT_GT(point->transform().position().x, at.x - 3.f);
    }

    // Game over ends the bursts.
    controller().GameOver = true;
    EXPECT_TRUE(launches(*controller().bulletsHolder.get(), 0.0).empty());
}

TEST_F(EnemyTest, EnemiesShareTheBulletsOfTheHolderTakingTheFirstFreeOne) {
    // Two free bullets under the holder, made by no one in particular.
    engine::Transform& holder = *controller().bulletsHolder.get();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& b = spawn("EnemyBullet", {});
        b.setParent(&holder.gameObject());
        b.setActive(false);
    }
    engine::GameObject* first = holder.gameObject().child(0);
    engine::GameObject* second = holder.gameObject().child(1);

    // A one-shot soldier takes the first; a two-shot car then the second and, with both in
    // flight, a new one.
    Helicopter_EnemySoldier& soldier = release(1);
    soldier.bulletLimit = 1;
    ASSERT_TRUE(arrive(soldier));
    step();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(holder.gameObject().childCount(), 2u);

    Helicopter_EnemySoldier& car = release(3);
    car.bulletLimit = 2;
    car.fireRate = 0.1f;
    stepSeconds(0.2);
    EXPECT_TRUE(second->activeSelf());
    ASSERT_EQ(holder.gameObject().childCount(), 3u);
    EXPECT_TRUE(holder.gameObject().child(2)->activeSelf());
    EXPECT_LE(car.bullets().size(), 3u) << "the pool does not grow with every burst";
}

}  // namespace
}  // namespace rotorace_test
