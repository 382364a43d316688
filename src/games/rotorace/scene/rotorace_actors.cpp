// The actors of "RotorAce", as a scene editor would lay them out.
//
// The view's left edge is x = 0 and its right edge R = the view width; everything that enters
// waits just beyond R. Pictures are drawn at kPpu pixels per unit; sizes and offsets on them
// are given in picture pixels (from the picture's centre, y up).
//
// Bosses fire from the objects tagged "BBFirePoint1" to "BBFirePoint3" that are active when the
// boss wakes (its first activation); each boss has its own three, as siblings before it under
// its rig, so that they are active by the time it wakes. Only one boss ever wakes at a time (the
// level scripts send the second normal boss after the first is dead, the big boss after both),
// and the rigs come in scene order, so each boss finds its own. Fire points stand where the
// boss's guns are once it has arrived: bosses shoot only after arriving, and a normal boss's rig
// (which carries its animation) moves the boss and its fire points together.
//
// Every value a template plays with is in the tables right below.

#include "games/rotorace/scene/rotorace_actors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/loop_animation.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "games/rotorace/rotorace_coin.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_event_script.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_normal_boss.h"
#include "games/rotorace/rotorace_stuff_on_the_road.h"
#include "games/rotorace/scene/rotorace_burst_start.h"

namespace scenes::rotorace {
namespace {

using engine::Vec2;
using engine::Vec3;
using ObjectList = Helicopter_HGameController::ObjectList;

// --- the values of every template (tuning lives here) ------------------------------------------

/// What an enemy template plays with.
struct EnemyValues {
    int hp;
    int bonus;
    int coins;
    float fireRate;    // seconds between the shots of a burst
    int bulletLimit;   // shots per burst
    float smoothTime;  // approach smoothing
    float speed;       // leftward speed (soldiers: the dash)
    float waitBeforeMove;
};

// Tuned for a new player (a child of five to seven, the first gun and one drone), measured with
// the bots' player model (bench/rotorace_skill_bench): the first gun kills a light soldier with
// one hit and a heavy one with two, so that most soldiers fall before they dash off; what
// costs a new player its hit points is the bosses, so they are few hits long and fire single
// shots.
// Kind 1: the light soldier; kind 2: the heavy soldier (two-shot bursts); kind 3: the car.
constexpr EnemyValues kSoldier1{10, 1, 1, 0.15f, 1, 0.4f, 9.f, 0.8f};
constexpr EnemyValues kSoldier2{20, 2, 2, 0.15f, 2, 0.45f, 8.f, 1.f};
constexpr EnemyValues kCar{30, 3, 3, 0.25f, 2, 0.4f, 3.6f, 0.5f};
// Towers scroll with the ground (its strip moves at 3 units per second).
constexpr EnemyValues kTower{50, 5, 4, 0.2f, 3, 0.4f, 3.f, 0.5f};

/// What a boss plays with (rockets only for the normal bosses).
struct BossValues {
    EnemyValues enemy;
    float rocketFireRate;
    int rocketLimit;
};
// The gunship closes levels 1 and 2, the first a new player meets; the airship levels 3 and 4,
// and level 6 sends both twice and then the fortress, with the wave's soldiers still coming: a
// child with the starting upgrades (200 hit points) wins that level in about a third of its
// games only with bosses this short and a shot each from every gun per 2 s (their rockets one
// per 2.5 s). With the top upgrades they fall within seconds.
constexpr BossValues kGunship{{110, 50, 10, 1.f, 1, 0.8f, 0.f, 0.f}, 0.25f, 1};
constexpr BossValues kAirship{{150, 80, 12, 1.f, 1, 0.9f, 0.f, 0.f}, 0.2f, 1};
constexpr BossValues kFortress{{220, 200, 20, 0.25f, 1, 1.2f, 0.f, 0.f}, 0.f, 0};

// Road objects, the parachutist and the bounty coin.
constexpr float kRoadSpeed = 3.f;
constexpr float kParachutistSpeed = 2.2f;
constexpr float kCoinGravityScale = 1.4f;

/// Bonus coin rows, obstacles and towers of each level (index 0 is level 1). The level scripts
/// address rows 0 to 3 of level 2, 0 to 2 of level 3, 0 and 1 of level 4 and row 0 elsewhere.
struct LevelStuff {
    int bonusRows;
    int obstacles;
    int towers;
};
constexpr std::array<LevelStuff, 6> kLevels{{
    {3, 2, 0},
    {4, 3, 0},
    {3, 3, 2},
    {3, 3, 2},
    {2, 3, 2},
    {2, 1, 1},  // level 6 runs its wave two or three times: one mine and one tower each
}};
constexpr int kRowCoins = 16;

// --- layout ------------------------------------------------------------------------------------

constexpr float kPpu = 80.f;
/// A size or an offset in picture pixels, in world units.
constexpr Vec2 px(float x, float y) {
    return {x / kPpu, y / kPpu};
}
// Cars and towers stand on this line, above the bottom of the view (the ground strip follows the
// view's bottom, which sinks on narrow screens).
constexpr float kRoadAboveViewBottom = 1.6f;
// Enemy boxes are a little smaller than their pictures.
constexpr Vec2 kSoldierBox = px(56, 74);
constexpr Vec2 kCarBox = px(120, 60);
constexpr Vec2 kTowerBox = px(80, 190);
constexpr Vec2 kGunshipBox = px(240, 110);
constexpr Vec2 kAirshipBox = px(260, 140);
constexpr Vec2 kFortressBox = px(390, 220);
constexpr Vec2 kBonusCoinBox = px(36, 36);
constexpr Vec2 kCoinBox = px(36, 36);
constexpr Vec2 kParachutistBox = px(50, 90);
constexpr Vec2 kMineBox = px(50, 50);
constexpr Vec2 kBalloonBox = px(60, 75);
constexpr float kBarGap = 0.15f;
constexpr float kBarFillHeight = 8.f / kPpu;
constexpr engine::Color kBarFillColor{0.91f, 0.27f, 0.18f, 1.f};

/// A boss and where its guns are, relative to its centre (from its picture, a little inside the
/// muzzles: a boss stops up to 0.1 short of its mark).
struct BossLayout {
    const char* sprite;
    Vec2 box;
    float y;
    float barWidth;
    std::array<Vec2, 3> guns;
};
// The two normal bosses fly at different heights: level 6 sends them together.
const BossLayout kGunshipLayout{"RotorAce/boss_gunship",
                                kGunshipBox,
                                2.7f,
                                180.f / kPpu,
                                {{px(-121, -25), px(-31, -38), px(5, -38)}}};
const BossLayout kAirshipLayout{"RotorAce/boss_airship",
                                kAirshipBox,
                                -1.3f,
                                200.f / kPpu,
                                {{px(-92, -58), px(-43, -53), px(-9, -53)}}};
const BossLayout kFortressLayout{"RotorAce/big_boss",
                                 kFortressBox,
                                 0.6f,
                                 300.f / kPpu,
                                 {{px(-186, 49), px(-186, -15), px(-186, -71)}}};

struct Art {
    engine::SpritePtr soldier1, soldier2, car, tower, barBack, parachutist, bonusCoin, coin, mine,
        balloon, fireball, sparkle;
};

Art loadArt() {
    Art a;
    a.soldier1 = engine::loadSprite("RotorAce/soldier_1", kPpu);
    a.soldier2 = engine::loadSprite("RotorAce/soldier_2", kPpu);
    a.car = engine::loadSprite("RotorAce/car", kPpu);
    a.tower = engine::loadSprite("RotorAce/tower", kPpu);
    a.barBack = engine::loadSprite("RotorAce/hp_bar_back", kPpu);
    a.parachutist = engine::loadSprite("RotorAce/parachutist", kPpu);
    a.bonusCoin = engine::loadSprite("RotorAce/bonus_coin", kPpu);
    a.coin = engine::loadSprite("RotorAce/coin", kPpu);
    a.mine = engine::loadSprite("RotorAce/mine", kPpu);
    a.balloon = engine::loadSprite("RotorAce/balloon", kPpu);
    a.fireball = engine::loadSprite("RotorAce/fireball", kPpu);
    a.sparkle = engine::loadSprite("RotorAce/sparkle", kPpu);
    return a;
}

/// Everything the builders share.
struct Ctx {
    const SceneParts& parts;
    engine::Scene& scene;
    Helicopter_HGameController& controller;
    const Art& art;
    float right;  // the view's right edge
};

float spriteHeight(const engine::SpritePtr& s) {
    return s ? s->worldSize().y : 0.f;
}
float spriteWidth(const engine::SpritePtr& s) {
    return s ? s->worldSize().x : 0.f;
}

void addTrigger(engine::GameObject& o, Vec2 size) {
    o.addComponent<engine::BoxCollider2D>(size, true);
}

// Bullets carry no body, so an enemy needs one for their hits to be reported: kinematic, moved
// by its own code.
void addEnemyBox(engine::GameObject& o, Vec2 size) {
    o.addComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    addTrigger(o, size);
}

/// A hit-point bar `width` long above an object of height `height`: a frame and, under a pivot at
/// the bar's left end, the fill. The pivot's x scale is what the enemy shrinks, so the bar empties
/// toward its left end. Returns the pivot.
engine::Transform& addBar(engine::GameObject& o, const Art& art, float height, float width) {
    const float y = height * 0.5f + kBarGap;
    engine::GameObject& frame = o.createChild("HPBarFrame");
    frame.transform().setLocalPosition({0.f, y, 0.f});
    frame.transform().setLocalScale({width / std::max(spriteWidth(art.barBack), 0.01f), 1.f, 1.f});
    addRenderer(frame, art.barBack, "Player", 5);
    // The fill is a little shorter than the frame, centred in it: a plain rectangle, so that a
    // bar drawn at a new length each hit needs no picture made at that size.
    const float fillWidth = width * 0.96f;
    engine::GameObject& pivot = o.createChild("HPBar");
    pivot.transform().setLocalPosition({-fillWidth * 0.5f, y, 0.f});
    engine::GameObject& fill = pivot.createChild("Fill");
    fill.transform().setLocalPosition({fillWidth * 0.5f, 0.f, 0.f});
    engine::SpriteRenderer& r = addRenderer(fill, nullptr, "Player", 6);
    r.fillSize = {fillWidth, kBarFillHeight};
    r.color = kBarFillColor;
    return pivot.transform();
}

void applyValues(Helicopter_Enemy& e, const EnemyValues& v, const SceneParts& parts) {
    e.HP = v.hp;
    e.bonus = v.bonus;
    e.amountOfCoin = v.coins;
    e.fireRate = v.fireRate;
    e.bulletLimit = v.bulletLimit;
    e.smoothTime = v.smoothTime;
    e.bulletTemplate = parts.enemyBulletTemplate;
}

/// A soldier, car or tower: picture, trigger box, bar, fire point at its gun and the logic.
engine::GameObject& buildSoldierKind(engine::GameObject& o, const Ctx& c, const char* tag,
                                     const engine::SpritePtr& sprite, Vec2 box, Vec2 gun,
                                     const EnemyValues& v) {
    o.setTag(tag);
    o.setLayer(kEnemyLayer);
    addRenderer(o, sprite, "Player", 0);
    addEnemyBox(o, box);
    engine::GameObject& fire = o.createChild("FirePoint");
    fire.transform().setLocalPosition({gun.x, gun.y, 0.f});
    auto& soldier = o.addComponent<Helicopter_EnemySoldier>();
    applyValues(soldier, v, c.parts);
    soldier.speed = v.speed;
    soldier.waitTimeBeforeMove = v.waitBeforeMove;
    soldier.firePoint = &fire.transform();
    soldier.hpBar = &addBar(o, c.art, spriteHeight(sprite), box.x);
    return o;
}

float roadLine(const Ctx& c) {
    return c.parts.viewBottom + kRoadAboveViewBottom;
}
float carY(const Ctx& c) {
    return roadLine(c) + spriteHeight(c.art.car) * 0.5f - 0.06f;
}
float towerY(const Ctx& c) {
    return roadLine(c) + spriteHeight(c.art.tower) * 0.5f - 0.08f;
}

// The enemy templates are active: a copy wakes at once, and deactivating it then places it at
// its entry point (the pools' reset for reuse).
void buildEnemyTemplates(const Ctx& c) {
    engine::GameObject& t1 = c.scene.createTemplate("EnemySoldier1");
    buildSoldierKind(t1, c, Helicopter_Const::ENEMY_TAG, c.art.soldier1, kSoldierBox, px(-36, -3),
                     kSoldier1);
    engine::GameObject& t2 = c.scene.createTemplate("EnemySoldier2");
    buildSoldierKind(t2, c, Helicopter_Const::ENEMY_TAG, c.art.soldier2, kSoldierBox, px(-42, -3),
                     kSoldier2);
    engine::GameObject& t3 = c.scene.createTemplate("EnemyCar");
    t3.transform().setPosition({c.right + 1.2f, carY(c), 0.f});
    buildSoldierKind(t3, c, Helicopter_Const::ENEMY_CAR_TAG, c.art.car, kCarBox, px(-30, 30), kCar);
    c.controller.enemyTemplateT1 = &t1;
    c.controller.enemyTemplateT2 = &t2;
    c.controller.enemyTemplateT3 = &t3;
}

/// Three fire points, tagged "BBFirePoint1" to "BBFirePoint3", under `parent` at `at` plus the
/// boss's gun offsets.
void addFirePoints(engine::GameObject& parent, Vec3 at, const BossLayout& layout) {
    const std::array<const char*, 3> tags = {Helicopter_Const::FIRE_POINT_1_TAG,
                                             Helicopter_Const::FIRE_POINT_2_TAG,
                                             Helicopter_Const::FIRE_POINT_3_TAG};
    for (size_t i = 0; i < tags.size(); ++i) {
        engine::GameObject& p =
            parent.createChild(std::string("FirePoint") + std::to_string(i + 1));
        p.setTag(tags[i]);
        p.transform().setLocalPosition({at.x + layout.guns[i].x, at.y + layout.guns[i].y, 0.f});
    }
}

engine::GameObject& addBossBody(engine::GameObject& parent, const char* name,
                                const BossLayout& layout, const engine::SpritePtr& sprite,
                                Vec3 local) {
    engine::GameObject& boss = parent.createChild(name);
    boss.setTag("Boss");
    boss.setLayer(kEnemyLayer);
    boss.transform().setLocalPosition(local);
    addRenderer(boss, sprite, "Player", 0);
    addEnemyBox(boss, layout.box);
    return boss;
}

/// A normal boss: its rig (inactive, carrying the animation) at the entry point, holding the
/// fire points where the guns will be on arrival and then the object named "Boss".
engine::GameObject& buildNormalBoss(const Ctx& c, engine::GameObject& root, const char* rigName,
                                    const BossLayout& layout, const BossValues& v) {
    const engine::SpritePtr sprite = engine::loadSprite(layout.sprite, kPpu);
    const float h = 0.5f + spriteWidth(sprite) * 0.5f;
    engine::GameObject& rig = root.createChild(rigName);
    rig.transform().setPosition({c.right + h, layout.y, 0.f});
    auto& anim = rig.addComponent<engine::LoopAnimation>();
    anim.clip = engine::LoopAnimation::Clip::Bob;
    anim.amplitude = 0.45f;
    anim.period = 2.6f;
    // Arrival is 2h to the left of the entry point.
    addFirePoints(rig, {-2.f * h, 0.f, 0.f}, layout);
    engine::GameObject& boss = addBossBody(rig, Helicopter_Enemy::kBossName, layout, sprite, {});
    auto& logic = boss.addComponent<Helicopter_NormalBoss>();
    applyValues(logic, v.enemy, c.parts);
    logic.rocketTemplate = c.parts.rocketTemplate;
    logic.rocketFireRate = v.rocketFireRate;
    logic.rocketLimit = v.rocketLimit;
    logic.hpBar = &addBar(boss, c.art, spriteHeight(sprite), layout.barWidth);
    rig.setActive(false);
    return rig;
}

/// The big boss: an always-active rig (last in scene order) holding the fire points where its
/// turrets will be on arrival, then the "Big Boss" itself, inactive beyond the right edge.
engine::GameObject& buildBigBoss(const Ctx& c, engine::GameObject& root) {
    const engine::SpritePtr sprite = engine::loadSprite(kFortressLayout.sprite, kPpu);
    const float halfWidth = spriteWidth(sprite) * 0.5f;
    const float arrival = c.right - halfWidth - 0.5f;
    engine::GameObject& rig = root.createChild(kBigBossRig);
    addFirePoints(rig, {arrival, kFortressLayout.y, 0.f}, kFortressLayout);
    engine::GameObject& boss =
        addBossBody(rig, Helicopter_Enemy::kBigBossName, kFortressLayout, sprite,
                    {c.right + halfWidth + 0.5f, kFortressLayout.y, 0.f});
    auto& logic = boss.addComponent<Helicopter_Enemy>();
    applyValues(logic, kFortress.enemy, c.parts);
    logic.hpBar = &addBar(boss, c.art, spriteHeight(sprite), kFortressLayout.barWidth);
    boss.setActive(false);
    c.controller.endPosBigBoss = arrival;
    c.controller.startPosBigBoss = c.right + halfWidth + 0.5f;
    return boss;
}

void buildBosses(const Ctx& c) {
    engine::GameObject& root = c.scene.createObject("Bosses");
    c.controller.normalBoss = &buildNormalBoss(c, root, kNormalBossRig1, kGunshipLayout, kGunship);
    c.controller.normalBoss2 = &buildNormalBoss(c, root, kNormalBossRig2, kAirshipLayout, kAirship);
    c.controller.bigBoss = &buildBigBoss(c, root);
}

engine::GameObject& buildParachutist(const Ctx& c) {
    engine::GameObject& p = c.scene.createObject(kParachutistName);
    p.setTag(Helicopter_Const::PARACHUTIST_TAG);
    p.setLayer(kPickUpLayer);
    p.transform().setPosition({c.right + 0.6f, 2.4f, 0.f});
    // A child carries the sway, so the drift of the root and the swing do not fight.
    engine::GameObject& figure = p.createChild("Figure");
    addRenderer(figure, c.art.parachutist, "PickUp", 1);
    auto& sway = figure.addComponent<engine::LoopAnimation>();
    sway.clip = engine::LoopAnimation::Clip::Sway;
    sway.amplitude = 0.2f;
    sway.period = 2.f;
    sway.playOnEnable = true;
    addTrigger(p, kParachutistBox);
    auto& drift = p.addComponent<Helicopter_StuffOnTheRoad>();
    drift.speed = kParachutistSpeed;
    drift.reservePictures(1);
    p.setActive(false);
    return p;
}

/// A row of kRowCoins bonus coins centred on the row's origin (so that the row has left the view
/// once its origin is half a row past the left edge), in one of three shapes.
engine::GameObject& buildBonusRow(const Ctx& c, engine::GameObject& parent, std::string name,
                                  int shape, Vec2 at) {
    const float w = spriteWidth(c.art.bonusCoin);
    const float half = 0.5f * w * kRowCoins;
    engine::GameObject& row = parent.createChild(std::move(name));
    row.setTag(Helicopter_Const::BONUS_TAG);
    row.transform().setPosition({c.right + half + 0.3f + at.x, at.y, 0.f});
    for (int i = 0; i < kRowCoins; ++i) {
        const float u = static_cast<float>(i) / (kRowCoins - 1);
        float dy = 0.f;
        if (shape == 1) dy = 0.6f * std::sin(u * 6.2831853f);                   // a wave
        if (shape == 2) dy = 1.2f * (1.f - (2.f * u - 1.f) * (2.f * u - 1.f));  // an arch
        engine::GameObject& coin = row.createChild("BonusCoin" + std::to_string(i));
        coin.setTag(Helicopter_Const::COIN_TAG);
        coin.setLayer(kPickUpLayer);
        coin.transform().setLocalPosition({w * (static_cast<float>(i) + 0.5f) - half, dy, 0.f});
        addRenderer(coin, c.art.bonusCoin, "PickUp", 0);
        addTrigger(coin, kBonusCoinBox);
    }
    auto& road = row.addComponent<Helicopter_StuffOnTheRoad>();
    road.speed = kRoadSpeed;
    road.reservePictures(kRowCoins);
    row.setActive(false);
    return row;
}

/// An obstacle floating in the air: touching it costs the helicopter hit points like an enemy
/// bullet and bursts it (it comes back at the next release).
engine::GameObject& buildObstacle(const Ctx& c, engine::GameObject& parent, std::string name,
                                  bool balloon, Vec2 at) {
    engine::GameObject& o = parent.createChild(std::move(name));
    o.setTag(Helicopter_Const::ENEMY_BULLET_TAG);
    o.setLayer(kEnemyBulletLayer);
    o.transform().setPosition({at.x, at.y, 0.f});
    addRenderer(o, balloon ? c.art.balloon : c.art.mine, "Player", -1);
    addTrigger(o, balloon ? kBalloonBox : kMineBox);
    auto& road = o.addComponent<Helicopter_StuffOnTheRoad>();
    road.speed = kRoadSpeed;
    road.reservePictures(1);
    o.setActive(false);
    return o;
}

engine::GameObject& buildTower(const Ctx& c, engine::GameObject& parent, std::string name,
                               float x) {
    engine::GameObject& t = parent.createChild(std::move(name));
    t.transform().setPosition({x, towerY(c), 0.f});
    buildSoldierKind(t, c, Helicopter_Const::BELVEDERE_TAG, c.art.tower, kTowerBox, px(-46, 50),
                     kTower);
    // Towers stand on the ground, in front of the backdrop.
    t.getComponent<engine::SpriteRenderer>()->sortingOrder = -1;
    t.setActive(false);
    return t;
}

struct LevelArrays {
    ObjectList* bonus;
    ObjectList* obstacles;
    ObjectList* towers;  // null for levels 1 and 2
};

void buildLevels(const Ctx& c) {
    Helicopter_HGameController& k = c.controller;
    const std::array<LevelArrays, 6> arrays{{
        {&k.bonusCoin_level1, &k.obstacles_level1, nullptr},
        {&k.bonusCoin_level2, &k.obstacles_level2, nullptr},
        {&k.bonusCoin_level3, &k.obstacles_level3, &k.belvedere_level3},
        {&k.bonusCoin_level4, &k.obstacles_level4, &k.belvedere_level4},
        {&k.bonusCoin_level5, &k.obstacles_level5, &k.belvedere_level5},
        {&k.bonusCoin_level6, &k.obstacles_level6, &k.belvedere_level6},
    }};
    // Rows one behind the other and at different heights, so that rows released together (and
    // coming back at random heights) do not lie on top of each other.
    constexpr std::array<Vec2, 4> kRowAt = {
        {{0.f, 1.8f}, {5.f, -1.6f}, {10.f, 3.2f}, {15.f, -0.2f}}};
    constexpr std::array<Vec2, 4> kObstacleAt = {
        {{0.5f, 0.8f}, {3.f, -2.4f}, {5.5f, 2.9f}, {8.f, -0.6f}}};
    for (size_t level = 0; level < kLevels.size(); ++level) {
        const std::string n = std::to_string(level + 1);
        engine::GameObject& root = c.scene.createObject("Level" + n);
        const LevelStuff& stuff = kLevels[level];
        for (int i = 0; i < stuff.bonusRows; ++i)
            arrays[level].bonus->emplace_back(&buildBonusRow(
                c, root, "BonusRow" + std::to_string(i), static_cast<int>((i + level) % 3),
                kRowAt[static_cast<size_t>(i) % kRowAt.size()]));
        for (int i = 0; i < stuff.obstacles; ++i) {
            const Vec2 at = kObstacleAt[static_cast<size_t>(i) % kObstacleAt.size()];
            arrays[level].obstacles->emplace_back(
                &buildObstacle(c, root, "Obstacle" + std::to_string(i), (i + level) % 2 == 1,
                               {c.right + 0.6f + at.x, at.y}));
        }
        if (!arrays[level].towers) continue;
        for (int i = 0; i < stuff.towers; ++i)
            arrays[level].towers->emplace_back(
                &buildTower(c, root, "Belvedere" + std::to_string(i),
                            c.right + 1.f + 4.5f * static_cast<float>(i)));
    }
}

/// The bounty coin: flung by Helicopter_Coin, falling under its own body's gravity.
engine::GameObject& buildBountyCoin(const Ctx& c) {
    engine::GameObject& t = c.scene.createTemplate("BountyCoin");
    t.setTag(Helicopter_Const::COIN_TAG);
    t.setLayer(kPickUpLayer);
    addRenderer(t, c.art.coin, "PickUp", 2);
    auto& body = t.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    body.setGravityScale(kCoinGravityScale);
    body.setConstraints(engine::Constraints::FreezeRotation);
    addTrigger(t, kCoinBox);
    t.addComponent<Helicopter_Coin>();
    return t;
}

/// A particle effect that hides itself when its particles are done.
engine::GameObject& buildEffect(const Ctx& c, const char* name, engine::SpritePtr sprite, int count,
                                float duration, float speed, float gravity, engine::Color from,
                                engine::Color to) {
    engine::GameObject& t = c.scene.createTemplate(name);
    auto& burst = t.addComponent<engine::ParticleBurst>();
    burst.sprite = std::move(sprite);
    burst.count = count;
    burst.duration = duration;
    burst.speed = speed;
    burst.gravity = gravity;
    burst.startColor = from;
    burst.endColor = to;
    burst.playOnEnable = false;
    burst.setSortingLayerName("Effects");
    t.addComponent<RotorAceBurstStart>();
    t.addComponent<Helicopter_EventScript>().IsParticleSystem = true;
    return t;
}

void buildPickupsAndEffects(const Ctx& c) {
    c.controller.coinTemplate = &buildBountyCoin(c);
    c.controller.explosionTemplate =
        &buildEffect(c, "ExplosionEffect", c.art.fireball, 28, 0.7f, 3.4f, -1.5f,
                     {1.f, 1.f, 1.f, 1.f}, {0.6f, 0.2f, 0.1f, 0.f});
    c.controller.effectCoinTemplate =
        &buildEffect(c, "CoinPickupEffect", c.art.sparkle, 10, 0.45f, 1.8f, 0.f,
                     {1.f, 1.f, 0.8f, 1.f}, {1.f, 0.85f, 0.3f, 0.f});
}

}  // namespace

void buildRotorAceActors(const SceneParts& parts) {
    if (!parts.scene || !parts.controller) return;
    const Art art = loadArt();
    const Ctx c{parts, *parts.scene, *parts.controller, art, parts.viewLeft + parts.viewWidth};
    buildEnemyTemplates(c);
    buildBosses(c);
    c.controller.parachutist = &buildParachutist(c);
    buildLevels(c);
    buildPickupsAndEffects(c);
}

}  // namespace scenes::rotorace
