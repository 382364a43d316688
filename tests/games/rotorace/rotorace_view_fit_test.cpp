// RotorAce on a view that changes shape while a game runs (a phone turned, a host window
// resized). After each change the scene must look as a fresh scene built at the new size: the
// camera, the ground and the backdrop, the road line of cars and towers, everything waiting
// beyond the right edge and the HUD rows. And in play: the helicopter flies from the ground to
// its ceiling in view and clear of the rows, enemies still come in from beyond the right edge,
// the player's bullets fly to that edge and coins fall to the bottom edge.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_coin.h"
#include "games/rotorace/rotorace_normal_boss.h"
#include "rotorace_hud_fixture.h"

namespace rotorace_test {
namespace {

struct Shape {
    int w, h;
    int lines;  // lines of HUD rows across the top; 4 = the stacked column
};
// The game starts on the first; the view then takes each of the others in turn.
constexpr Shape kShapes[] = {
    {1280, 720, 2}, {720, 1280, 4}, {2560, 1080, 1}, {1024, 768, 2}, {1280, 720, 2}};

std::string name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

/// What the scene places from the view, as it stands.
struct Layout {
    float cameraSize = 0.f;
    engine::Vec3 cameraAt;
    engine::Vec3 groundAt;
    engine::Vec2 groundBox;
    std::map<std::string, float> stripY;             // backdrop strip -> y of its tiles
    std::map<std::string, engine::Rect> stripCover;  // -> what its tiles cover together
    engine::Vec3 carTemplateAt;
    std::vector<float> bossX;  // the bosses and their fire points (parked)
    float bigBossStart = 0.f, bigBossEnd = 0.f;
    std::map<std::string, float> standX;  // level objects waiting for their release
    std::map<std::string, float> towerY;
    std::vector<engine::Rect> rows;
};

class RotorAceViewFitTest : public RotorAceHudTest {
protected:
    /// The view's right edge (world x) and its bottom edge.
    float right() {
        return engine::Camera::main()->screenToWorldPoint({0.f, 0.f, 0.f}).x +
               engine::Camera::main()->viewWidth();
    }
    float bottom() { return engine::Camera::main()->screenToWorldPoint({0.f, 0.f, 0.f}).y; }

    std::vector<engine::GameObject*> levelObjects() {
        Helicopter_HGameController& k = controller();
        std::vector<engine::GameObject*> out;
        for (auto* list :
             {&k.bonusCoin_level1, &k.obstacles_level1, &k.bonusCoin_level2, &k.obstacles_level2,
              &k.bonusCoin_level3, &k.obstacles_level3, &k.belvedere_level3, &k.bonusCoin_level4,
              &k.obstacles_level4, &k.belvedere_level4, &k.bonusCoin_level5, &k.obstacles_level5,
              &k.belvedere_level5, &k.bonusCoin_level6, &k.obstacles_level6, &k.belvedere_level6})
            for (const auto& o : *list)
                if (o.get()) out.push_back(o.get());
        if (k.parachutist.get()) out.push_back(k.parachutist.get());
        return out;
    }
    static std::string pathOf(const engine::GameObject& o) {
        return (o.parent() ? o.parent()->name() + "/" : std::string()) + o.name();
    }

    Layout layout() {
        Layout l;
        const engine::Camera& camera = *engine::Camera::main();
        l.cameraSize = camera.orthographicSize;
        l.cameraAt = camera.transform().position();
        engine::GameObject* ground = engine().findByName("GroundBody");
        if (!ground) ADD_FAILURE() << "no ground";
        if (ground) {
            l.groundAt = ground->transform().position();
            l.groundBox = ground->getComponent<engine::BoxCollider2D>()->size();
        }
        if (engine::GameObject* backdrop = engine().findByName("Backdrop"))
            for (size_t i = 0; i < backdrop->childCount(); ++i) {
                const engine::GameObject& t = *backdrop->child(i);
                const std::string strip = t.name().substr(0, t.name().find('_'));
                l.stripY[strip] = t.transform().position().y;
                const engine::Rect r = t.getComponent<engine::SpriteRenderer>()->bounds();
                l.stripCover[strip] = l.stripCover.count(strip) ? unite(l.stripCover[strip], r) : r;
            }
        Helicopter_HGameController& k = controller();
        l.carTemplateAt = k.enemyTemplateT3->transform().position();
        for (engine::GameObject* rig : {k.normalBoss.get(), k.normalBoss2.get(),
                                        k.bigBoss.get() ? k.bigBoss->parent() : nullptr}) {
            if (!rig) ADD_FAILURE() << "no boss rig";
            for (size_t i = 0; rig && i < rig->childCount(); ++i)
                l.bossX.push_back(rig->child(i)->transform().position().x);
        }
        l.bigBossStart = k.startPosBigBoss;
        l.bigBossEnd = k.endPosBigBoss;
        for (engine::GameObject* o : levelObjects()) {
            if (!o->activeSelf()) l.standX[pathOf(*o)] = o->transform().position().x;
            if (o->compareTag(Helicopter_Const::BELVEDERE_TAG))
                l.towerY[pathOf(*o)] = o->transform().position().y;
        }
        for (const char* row : kShownRows)
            l.rows.push_back(screenRect(kHud + "LeftControl/" + row));
        return l;
    }

    /// `now` is what `fresh` (a new scene at the same size) built; objects out in play (not in
    /// `now.standX`) are not compared.
    void expectLaidOutAs(const Layout& now, const Layout& fresh) {
        constexpr float e = 1e-3f;
        EXPECT_NEAR(now.cameraSize, fresh.cameraSize, e);
        EXPECT_NEAR(now.cameraAt.x, fresh.cameraAt.x, e);
        EXPECT_NEAR(now.cameraAt.y, fresh.cameraAt.y, e);
        EXPECT_NEAR(now.groundAt.x, fresh.groundAt.x, e);
        EXPECT_NEAR(now.groundAt.y, fresh.groundAt.y, e);
        EXPECT_NEAR(now.groundBox.x, fresh.groundBox.x, e);
        EXPECT_EQ(now.stripY.size(), 3u);
        for (const auto& [strip, y] : fresh.stripY)
            EXPECT_NEAR(now.stripY.at(strip), y, e) << strip;
        // The strips reach across the view, from its left edge to its right edge and beyond.
        for (const auto& [strip, cover] : now.stripCover) {
            EXPECT_LE(cover.x, 0.f) << strip;
            EXPECT_GE(cover.xMax(), 2.f * now.cameraAt.x) << strip;
        }
        EXPECT_NEAR(now.carTemplateAt.x, fresh.carTemplateAt.x, e);
        EXPECT_NEAR(now.carTemplateAt.y, fresh.carTemplateAt.y, e);
        ASSERT_EQ(now.bossX.size(), fresh.bossX.size());
        for (size_t i = 0; i < fresh.bossX.size(); ++i)
            EXPECT_NEAR(now.bossX[i], fresh.bossX[i], e) << "boss or fire point " << i;
        EXPECT_NEAR(now.bigBossStart, fresh.bigBossStart, e);
        EXPECT_NEAR(now.bigBossEnd, fresh.bigBossEnd, e);
        for (const auto& [path, x] : now.standX) EXPECT_NEAR(x, fresh.standX.at(path), e) << path;
        for (const auto& [path, y] : fresh.towerY) EXPECT_NEAR(now.towerY.at(path), y, e) << path;
        for (size_t i = 0; i < fresh.rows.size(); ++i)
            EXPECT_EQ(now.rows[i], fresh.rows[i]) << kShownRows[i];
    }

    /// The enemies of the pools and the towers.
    std::vector<Helicopter_EnemySoldier*> soldiers() {
        std::vector<Helicopter_EnemySoldier*> out;
        Helicopter_HGameController& k = controller();
        for (auto* list : {&k.enemyListT1, &k.enemyListT2, &k.enemyListT3})
            for (const auto& o : *list)
                if (o.get()) out.push_back(o->getComponent<Helicopter_EnemySoldier>());
        for (engine::GameObject* o : levelObjects())
            if (auto* s = o->getComponent<Helicopter_EnemySoldier>()) out.push_back(s);
        return out;
    }
    static float pictureLeft(const engine::GameObject& o) {
        const auto* r = o.getComponent<engine::SpriteRenderer>();
        return r ? r->bounds().x : o.transform().position().x;
    }

    /// Steps `frames` frames; every soldier or car that comes out meanwhile must first be seen
    /// beyond the right edge, and every enemy waiting must wait there. Returns how many came out.
    int playWatchingEntries(int frames, engine::Rect* lane) {
        std::set<const Helicopter_EnemySoldier*> out;
        for (auto* s : soldiers())
            if (s->gameObject().activeSelf()) out.insert(s);
        int entered = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            if (lane) *lane = unite(*lane, lanePicture());
            const float r = right();
            for (auto* s : soldiers()) {
                const bool active = s->gameObject().activeSelf();
                const auto kind = s->kind();
                if (kind != Helicopter_EnemySoldier::Kind::Tower && s->entryX() < r) {
                    ADD_FAILURE() << s->gameObject().name() << " would enter at " << s->entryX()
                                  << ", inside the right edge " << r;
                    return entered;
                }
                if (!active) {
                    out.erase(s);
                    continue;
                }
                if (out.insert(s).second && kind != Helicopter_EnemySoldier::Kind::Tower) {
                    ++entered;
                    // One frame of motion in: its left side at most a step's way inside.
                    EXPECT_GT(pictureLeft(s->gameObject()), r - 0.1f)
                        << s->gameObject().name() << " came out inside the view";
                }
            }
        }
        return entered;
    }

    /// Starts a game on the first shape with the upgrades at their top (the helicopter lives
    /// through the test) and lets the level release its first enemies.
    void startTheGame() {
        makeEngine(kShapes[0].w, kShapes[0].h);
        settings().setInt(Helicopter_Const::ARMOR_LEVEL, 5);
        settings().setInt(Helicopter_Const::PLAYER_GUN_LEVEL, 5);
        settings().setInt(Helicopter_Const::DRONES_LEVEL, 10);
        load();
        pressStart();
        tap();
        stepSeconds(4.0);
    }
};

TEST_F(RotorAceViewFitTest, AViewThatChangesShapeDuringAGameIsLaidOutAsAFreshSceneOfThatShape) {
    // What a fresh scene builds at each shape, with its game started.
    std::map<std::string, Layout> fresh;
    for (const Shape& s : kShapes) {
        if (fresh.count(name(s))) continue;
        makeEngine(s.w, s.h);
        load();
        pressStart();
        fresh[name(s)] = layout();
    }

    startTheGame();
    int entered = 0;
    for (size_t i = 1; i < std::size(kShapes); ++i) {
        const Shape& s = kShapes[i];
        SCOPED_TRACE(name(kShapes[i - 1]) + " -> " + name(s));
        engine().setScreen(s.w, s.h, false);
        step();
        ASSERT_FALSE(controller().GameOver) << "the helicopter must live through the test";
        expectLaidOutAs(layout(), fresh.at(name(s)));

        // The helicopter comes down onto the ground and goes up to its ceiling, in view.
        engine::Rect lane = lanePicture();
        release();
        entered += playWatchingEntries(150, &lane);
        const float groundTop = bottom() + scenes::rotorace::kGroundHeight;
        EXPECT_NEAR(helicopterPicture().y, groundTop + 0.43f - 0.4f, 0.1f)
            << "stands on the ground";
        press();
        entered += playWatchingEntries(150, &lane);
        release();
        const engine::Rect onScreen = laneOnScreen(lane);
        EXPECT_GE(onScreen.y, 0.f);
        EXPECT_LE(onScreen.yMax(), static_cast<float>(s.h));
        EXPECT_GT(lane.x, 0.f) << "the helicopter's picture is right of the left edge";
        expectRowsClear(onScreen, s.lines);

        const float r = right();
        for (auto* b : engine().findObjectsOfType<Helicopter_BulletMove>())
            if (!b->isEnemyProjectile()) {
                EXPECT_GT(b->endPosition(), r) << "bullet ends in view";
            }
        for (auto* c : engine().findObjectsOfType<Helicopter_Coin>())
            EXPECT_LT(c->bottomLine(), bottom()) << "coin vanishes in view";
        // A boss measures its lines on its first frame (the boss phase).
        for (auto* boss : engine().findObjectsOfType<Helicopter_NormalBoss>(true)) {
            if (boss->fullHP() == 0) continue;
            EXPECT_GT(boss->entryX(), r);
            EXPECT_LT(boss->stopX(), r);
        }
    }
    EXPECT_FALSE(controller().GameOver);
    EXPECT_GT(entered, 4) << "enemies came out while the view changed shape";
}

TEST_F(RotorAceViewFitTest, TheHelicopterAndTheGroundAreDrawnOnEveryShapeTheViewTakes) {
    // Drawn into a buffer of the new size after each change: the helicopter's picture where it
    // flies and the ground strip along the bottom row of pixels. Each is found by drawing the
    // frame again, time stopped, without it. With PEEPSTER_VIEW_SHOTS naming a folder, the
    // frames are written there to be looked at.
    startTheGame();
    const char* shots = std::getenv("PEEPSTER_VIEW_SHOTS");
    for (size_t i = 1; i < std::size(kShapes); ++i) {
        const Shape& s = kShapes[i];
        SCOPED_TRACE(name(s));
        engine().setScreen(s.w, s.h, false);
        release();
        stepSeconds(1.0);  // down onto the ground
        engine::BufferView target(s.w, s.h);
        engine().render().attachTarget(&target);
        engine().setRenderingEnabled(true);
        engine().setTimeScale(0.f);
        auto frame = [&] {
            step();
            std::vector<uint8_t> rgba;
            EXPECT_TRUE(target.readPixels(rgba));
            return rgba;
        };
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Vec3 at = camera.worldToScreenPoint(player().transform().position());
        const auto pixelAt = [&](const std::vector<uint8_t>& rgba, int x, int y) {
            const size_t o = (static_cast<size_t>(s.h - 1 - y) * s.w + x) * 4;
            return std::vector<uint8_t>(rgba.begin() + o, rgba.begin() + o + 4);
        };
        const int hx = static_cast<int>(at.x), hy = static_cast<int>(at.y);
        ASSERT_TRUE(hx >= 0 && hx < s.w && hy >= 0 && hy < s.h) << hx << ", " << hy;
        const std::vector<uint8_t> shown = frame();
        if (shots) target.writePng(std::filesystem::path(shots) / (name(s) + ".png"));

        engine::GameObject* boy = player().gameObject().find("Helicopterboy");
        engine::GameObject& picture =
            boy->activeSelf() ? *boy : *player().gameObject().find("Helicoptergirl");
        picture.setActive(false);
        const std::vector<uint8_t> noHelicopter = frame();
        picture.setActive(true);
        EXPECT_NE(pixelAt(shown, hx, hy), pixelAt(noHelicopter, hx, hy)) << "helicopter not drawn";

        // Shots flying low may cover the bottom row in both frames: they are left out of both.
        std::vector<engine::GameObject*> shots;
        for (const char* holder : {"EnemyBullets", "Rockets", "PlayerBullets", "DroneBullets1",
                                   "DroneBullets2", "Coins", "Explosions"})
            if (engine::GameObject* o = engine().findByName(holder); o && o->activeSelf()) {
                o->setActive(false);
                shots.push_back(o);
            }
        const std::vector<uint8_t> ground = frame();
        engine::GameObject& backdrop = *engine().findByName("Backdrop");
        backdrop.setActive(false);
        const std::vector<uint8_t> noGround = frame();
        backdrop.setActive(true);
        for (engine::GameObject* o : shots) o->setActive(true);
        // Every column: a gap between two tiles of the strip would show the raster.
        std::vector<int> bare;
        for (int x = 0; x < s.w; ++x)
            if (pixelAt(ground, x, 1) == pixelAt(noGround, x, 1)) bare.push_back(x);
        EXPECT_TRUE(bare.empty()) << bare.size() << " columns without ground, from x "
                                  << (bare.empty() ? 0 : bare.front());

        engine().setTimeScale(1.f);
        engine().setRenderingEnabled(false);
        engine().render().attachTarget(nullptr);
    }
    EXPECT_FALSE(controller().GameOver);
}

TEST_F(RotorAceViewFitTest, BossesStopJustInsideTheRightEdgeOfTheViewTheyAreIn) {
    // The level scripts release a boss by activating its rig; a kill deactivates the boss.
    startTheGame();
    engine::GameObject& rig = *controller().normalBoss.get();
    rig.setActive(true);
    auto& boss = *rig.find("Boss")->getComponent<Helicopter_NormalBoss>();
    const auto picture = [&] { return boss.getComponent<engine::SpriteRenderer>()->bounds(); };
    stepSeconds(4.0);
    for (const Shape& s : {Shape{2560, 1080, 1}, Shape{720, 1280, 4}, Shape{1280, 720, 2}}) {
        SCOPED_TRACE(name(s));
        engine().setScreen(s.w, s.h, false);
        step();
        // Fighting: it stays where it stopped, just inside the edge.
        EXPECT_NEAR(boss.transform().position().x, boss.stopX(), 0.2f);
        EXPECT_LT(picture().xMax(), right());
        // Killed, it waits beyond the edge and comes back to the same stop.
        boss.gameObject().setActive(false);
        EXPECT_GT(picture().x, right());
        boss.gameObject().setActive(true);
        stepSeconds(4.0);
        EXPECT_NEAR(boss.transform().position().x, boss.stopX(), 0.2f);
        EXPECT_LT(picture().xMax(), right());
        EXPECT_GT(picture().x, 0.f);
    }

    // The big boss, still on its way in when the view narrows, stops inside the new edge.
    engine::GameObject& big = *controller().bigBoss.get();
    big.setActive(true);
    stepSeconds(0.3);
    engine().setScreen(1024, 768, false);
    stepSeconds(6.0);
    const engine::Rect bigPicture = big.getComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_NEAR(big.transform().position().x, controller().endPosBigBoss, 0.2f);
    EXPECT_LT(bigPicture.xMax(), right());
    EXPECT_FALSE(controller().GameOver);
}

}  // namespace
}  // namespace rotorace_test
