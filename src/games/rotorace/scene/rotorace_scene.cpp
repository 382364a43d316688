// "RotorAce": the helicopter game's scene, as a scene editor would lay it out.
//
// The camera looks at x = W / 2 (W the view width), so the left edge of the view is x = 0 and
// the helicopter starts kExtraDistance to the right of it. The view is 2 x 6.2 units high on
// landscape screens and taller on narrow ones, so that it is always at least 11.5 units wide:
// soldiers hover at x 8 to 9.7. The helicopter hangs in the air (all constraints frozen) until
// the first touch releases its body; it rises while the pointer is held and falls under a
// light gravity, standing on the ground strip at the bottom through a solid skid of its own that
// touches nothing but the ground. Its trigger box meets enemies, enemy bullets and pickups.
//
// The backdrop (far hills, clouds, the ground strip) scrolls left in tiles over the raster, with
// a clear sky between them, so that the raster stays visible behind the game.

#include "games/rotorace/scene/rotorace_scene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/scenes/game_frame.h"
#include "frame/scenes/notice_plate.h"
#include "frame/scenes/ui_builder.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_actors.h"
#include "games/rotorace/scene/rotorace_hangar.h"
#include "games/rotorace/scene/rotorace_levels.h"
#include "games/rotorace/scene/rotorace_notice.h"
#include "games/rotorace/scene/rotorace_rearm.h"
#include "games/rotorace/scene/rotorace_scroll.h"
#include "games/rotorace/scene/rotorace_view_fit.h"

namespace scenes {
namespace {

using engine::LayerMask;
using engine::Vec2;
using engine::Vec3;
using namespace rotorace;
using Align = engine::Text::Align;

// Pictures are drawn at 100 pixels per unit: the helicopter 160 x 80 px is 1.6 x 0.8 units.
constexpr float kPpu = 100.f;
constexpr float kCameraZ = -10.f;

constexpr Vec2 kHelicopterBox{1.3f, 0.6f};
constexpr Vec2 kSkidBox{1.f, 0.1f};
constexpr float kSkidY = -0.38f;
constexpr float kGravityScale = 0.8f;
constexpr float kFlyForce = 3.2f;
constexpr Vec3 kFirePoint{0.82f, -0.12f, 0.f};
constexpr Vec3 kDroneTarget1{-0.7f, 0.95f, 0.f};
constexpr Vec3 kDroneTarget2{-0.7f, -0.95f, 0.f};
constexpr float kDroneSmoothTime = 0.18f;
constexpr Vec3 kDroneFirePoint{0.34f, -0.05f, 0.f};

// Bullets by gun level: faster shots, a bigger picture and more damage each level.
constexpr std::array<float, kMaxGunLvl> kGunIntervals = {0.32f, 0.27f, 0.23f, 0.19f, 0.15f};
constexpr std::array<int, kMaxGunLvl> kGunDamage = {10, 14, 18, 24, 30};
constexpr float kPlayerBulletSpeed = 12.f;
// Drone levels 1 to 9 (level 10 fires the level 9 bullet and adds the second drone).
constexpr std::array<float, kDroneTableEntries> kDroneIntervals = {
    0.7f, 0.64f, 0.58f, 0.53f, 0.48f, 0.44f, 0.4f, 0.36f, 0.32f};
constexpr float kDroneBulletSpeed = 10.f;
constexpr Vec2 kBulletBox{0.3f, 0.12f};

// Slow enough that a player who sees a shot only a third of a second after it was fired still
// has time to climb or sink out of its way.
constexpr float kEnemyBulletSpeed = 3.6f;
constexpr float kRocketSpeed = 3.5f;
constexpr Vec2 kEnemyBulletBox{0.16f, 0.16f};
constexpr Vec2 kRocketBox{0.46f, 0.16f};

struct Art {
    engine::SpritePtr boy, girl, drone, enemyBullet, rocket, cellEmpty, cellBought;
    std::array<engine::SpritePtr, kMaxGunLvl> bullets;
    std::array<engine::SpritePtr, kDroneTableEntries> droneBullets;
    engine::SpritePtr ground, hills, clouds;
    std::array<std::shared_ptr<engine::AudioClip>, 22> sounds;
};

Art loadArt() {
    Art art;
    art.boy = engine::loadSprite("RotorAce/helicopter_boy", kPpu);
    art.girl = engine::loadSprite("RotorAce/helicopter_girl", kPpu);
    art.drone = engine::loadSprite("RotorAce/drone", kPpu);
    for (size_t i = 0; i < art.bullets.size(); ++i)
        art.bullets[i] = engine::loadSprite("RotorAce/bullet_" + std::to_string(i + 1), kPpu);
    for (size_t i = 0; i < art.droneBullets.size(); ++i)
        art.droneBullets[i] =
            engine::loadSprite("RotorAce/drone_bullet_" + std::to_string(i + 1), kPpu);
    art.enemyBullet = engine::loadSprite("RotorAce/enemy_bullet", kPpu);
    art.rocket = engine::loadSprite("RotorAce/rocket", kPpu);
    art.cellEmpty = engine::loadSprite("RotorAce/cell_empty");
    art.cellBought = engine::loadSprite("RotorAce/cell_bought");
    art.ground = engine::loadSprite("RotorAce/ground", kPpu);
    art.hills = engine::loadSprite("RotorAce/hills", kPpu);
    art.clouds = engine::loadSprite("RotorAce/clouds", kPpu);
    engine::AudioSystem& audio = engine::Engine::current().audio();
    for (size_t i = 0; i < art.sounds.size(); ++i)
        art.sounds[i] = audio.loadClip(std::string("Sounds/RotorAce/") +
                                       Helicopter_SoundManager::kSources[i].name);
    return art;
}

engine::GameObject& holder(engine::Scene& scene, std::string name) {
    return scene.createObject(std::move(name));
}

// Each side touches only what it must: the helicopter meets enemies, enemy bullets and pickups,
// player bullets meet enemies, and the skid stands on the ground.
void setLayerCollisions(engine::PhysicsWorld& physics) {
    for (int layer : {kPlayerLayer, kEnemyLayer, kPlayerBulletLayer, kEnemyBulletLayer,
                      kPickUpLayer, kGroundLayer, kSkidLayer})
        physics.setLayerCollisionMask(layer, LayerMask::none());
    physics.setLayerCollisionMask(kPlayerLayer, LayerMask::only(kEnemyLayer) |
                                                    LayerMask::only(kEnemyBulletLayer) |
                                                    LayerMask::only(kPickUpLayer));
    physics.setLayerCollision(kPlayerBulletLayer, kEnemyLayer, true);
    physics.setLayerCollision(kSkidLayer, kGroundLayer, true);
}

/// A projectile template: picture, trigger box, motion.
engine::GameObject& buildProjectile(engine::Scene& scene, std::string name, const char* tag,
                                    int layer, engine::SpritePtr sprite, Vec2 box, float speed,
                                    int damage) {
    engine::GameObject& t = scene.createTemplate(std::move(name));
    t.setTag(tag);
    t.setLayer(layer);
    engine::SpriteRenderer& picture = addRenderer(t, std::move(sprite), "Effects");
    t.addComponent<engine::BoxCollider2D>(box, true);
    auto& move = t.addComponent<Helicopter_BulletMove>();
    move.spriteRender = &picture;
    move.speed = speed;
    move.damage = damage;
    return t;
}

// A rocket moves as "ERocket" and hurts through its child "Hit", tagged "EBullet".
engine::GameObject& buildRocket(engine::Scene& scene, const Art& art) {
    engine::GameObject& t = scene.createTemplate("Rocket");
    t.setTag(Helicopter_Const::ENEMY_ROCKET_TAG);
    engine::SpriteRenderer& picture = addRenderer(t, art.rocket, "Effects");
    engine::GameObject& hit = t.createChild("Hit");
    hit.setTag(Helicopter_Const::ENEMY_BULLET_TAG);
    hit.setLayer(kEnemyBulletLayer);
    hit.addComponent<engine::BoxCollider2D>(kRocketBox, true);
    t.addComponent<RotorAceRearm>();
    auto& move = t.addComponent<Helicopter_BulletMove>();
    move.spriteRender = &picture;
    move.speed = kRocketSpeed;
    return t;
}

struct Backdrop {
    std::vector<RotorAceStrip> strips;
    engine::GameObject* ground = nullptr;
};

// The clouds hang from the view's top edge; the hills and the ground stand on its bottom edge.
Backdrop buildBackdrop(engine::Scene& scene, const Art& art, const View& view) {
    struct Strip {
        const char* name;
        const engine::SpritePtr* sprite;
        float offset;  // above the bottom edge, or below the top edge
        bool fromTop;
        float speed;
        int order;
    };
    const std::array<Strip, 3> strips = {{
        {"Clouds", &art.clouds, 2.2f, true, 0.5f, 0},
        {"Hills", &art.hills, kGroundHeight + 0.9f, false, 1.2f, 1},
        {"Ground", &art.ground, kGroundHeight * 0.5f, false, 3.f, 2},
    }};
    Backdrop backdrop;
    engine::GameObject& root = scene.createObject("Backdrop");
    for (const Strip& s : strips) {
        const float tile = *s.sprite ? (*s.sprite)->worldSize().x : view.width;
        const float y = s.fromTop ? -view.bottom - s.offset : view.bottom + s.offset;
        RotorAceStrip& fitted = backdrop.strips.emplace_back();
        fitted.tile = tile;
        fitted.offset = s.offset;
        fitted.fromTop = s.fromTop;
        // Enough tiles to cover the view and one more that waits off screen on the right.
        const int count = static_cast<int>(view.width / std::max(tile, 0.01f)) + 2;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = root.createChild(std::string(s.name) + "_" + std::to_string(i));
            o.transform().setLocalPosition({tile * (static_cast<float>(i) + 0.5f), y, 0.f});
            addRenderer(o, *s.sprite, "Background", s.order);
            auto& scroll = o.addComponent<RotorAceScroll>();
            scroll.speed = s.speed;
            scroll.span = tile * static_cast<float>(count);
            scroll.wrapAt = -tile * 0.5f;
            fitted.tiles.emplace_back(&o);
        }
    }
    // The ground the helicopter's skid stands on: wider than the view, moving only when the
    // view changes shape.
    engine::GameObject& ground = scene.createObject("GroundBody");
    ground.setLayer(kGroundLayer);
    ground.transform().setPosition({view.width * 0.5f, view.bottom + kGroundHeight * 0.5f, 0.f});
    ground.addComponent<engine::BoxCollider2D>(Vec2{view.width * 3.f, kGroundHeight});
    backdrop.ground = &ground;
    return backdrop;
}

Helicopter_SoundManager& buildSounds(engine::Scene& scene, const Art& art) {
    engine::GameObject& o = scene.createObject("SoundManager");
    auto& sounds = o.addComponent<Helicopter_SoundManager>();
    for (size_t i = 0; i < art.sounds.size(); ++i) {
        const Helicopter_SoundManager::Entry& entry = Helicopter_SoundManager::kSources[i];
        auto& source = o.createChild(entry.name).addComponent<engine::AudioSource>();
        source.clip = art.sounds[i];
        sounds.*entry.field = &source;
    }
    // The rotor runs from the scene's start, quietly, until a victory or a crash stops it.
    if (engine::AudioSource* rotor = sounds.chopGoingLoop.get()) {
        rotor->loop = true;
        rotor->playOnAwake = true;
        rotor->volume = 0.35f;
    }
    return sounds;
}

engine::GameObject& buildDrone(engine::Scene& scene, const Art& art, int index,
                               engine::Transform& target, Vec3 start) {
    const std::string n = std::to_string(index);
    engine::GameObject& bullets = holder(scene, "DroneBullets" + n);
    engine::GameObject& d = scene.createObject("Drones" + n);
    d.setTag(Helicopter_Const::DRONES_TAG);
    d.transform().setPosition(start);
    addRenderer(d, art.drone, "Player", 1);
    engine::GameObject& fire = d.createChild("FirePoint");
    fire.transform().setLocalPosition(kDroneFirePoint);
    auto& drone = d.addComponent<Helicopter_Drones>();
    drone.targetPosition = &target;
    drone.smoothTime = kDroneSmoothTime;
    drone.firePoint = &fire.transform();
    drone.bulletsHolder = &bullets.transform();
    for (size_t i = 0; i < kDroneTableEntries; ++i) {
        drone.bulletTypes.emplace_back(&buildProjectile(
            scene, "DroneBullet" + n + "_" + std::to_string(i + 1),
            Helicopter_Const::PLAYER_MINI_BULLET_TAG, kPlayerBulletLayer, art.droneBullets[i],
            kBulletBox, kDroneBulletSpeed, 5 + static_cast<int>(i)));
        drone.fireRateTypes.push_back(kDroneIntervals[i]);
    }
    d.setActive(false);
    return d;
}

struct Helicopter {
    Helicopter_PlayerController* controller = nullptr;
    engine::GameObject* boy = nullptr;
    engine::GameObject* girl = nullptr;
};

Helicopter buildHelicopter(engine::Scene& scene, const Art& art) {
    engine::GameObject& bullets = holder(scene, "PlayerBullets");
    engine::GameObject& h = scene.createObject("Helicopter");
    h.setTag(Helicopter_Const::PLAYER_TAG);
    h.setLayer(kPlayerLayer);
    const Vec3 start{kExtraDistance, 0.f, 0.f};
    h.transform().setPosition(start);
    auto& body = h.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    body.setGravityScale(kGravityScale);
    // Hangs still until the first touch releases it.
    body.setConstraints(engine::Constraints::FreezeAll);
    h.addComponent<engine::BoxCollider2D>(kHelicopterBox, true);

    engine::GameObject& skid = h.createChild("Skid");
    skid.setLayer(kSkidLayer);
    skid.transform().setLocalPosition({0.f, kSkidY, 0.f});
    skid.addComponent<engine::BoxCollider2D>(kSkidBox);

    // Both variants are hidden until the game start shows one of them.
    Helicopter parts;
    parts.boy = &h.createChild("Helicopterboy");
    addRenderer(*parts.boy, art.boy, "Player", 2);
    parts.boy->setActive(false);
    parts.girl = &h.createChild("Helicoptergirl");
    addRenderer(*parts.girl, art.girl, "Player", 2);
    parts.girl->setActive(false);

    engine::GameObject& fire = h.createChild("FirePoint");
    fire.transform().setLocalPosition(kFirePoint);
    engine::GameObject& target1 = h.createChild("DroneTarget1");
    target1.transform().setLocalPosition(kDroneTarget1);
    engine::GameObject& target2 = h.createChild("DroneTarget2");
    target2.transform().setLocalPosition(kDroneTarget2);

    auto& player = h.addComponent<Helicopter_PlayerController>();
    player.rigid2D = &body;
    player.flyForce = kFlyForce;
    player.extraDistance = kExtraDistance;
    player.maxUpgradedArmorLvl = kMaxArmorLvl;
    player.maxUpgradedGunLvl = kMaxGunLvl;
    player.maxUpgradedDronesLvl = kMaxDronesLvl;
    player.firePoint = &fire.transform();
    player.bulletsHolder = &bullets.transform();
    for (size_t i = 0; i < kMaxGunLvl; ++i) {
        player.bulletTypes.emplace_back(&buildProjectile(
            scene, "PlayerBullet_" + std::to_string(i + 1), Helicopter_Const::PLAYER_BULLET_TAG,
            kPlayerBulletLayer, art.bullets[i], kBulletBox, kPlayerBulletSpeed, kGunDamage[i]));
        player.fireRateTypes.push_back(kGunIntervals[i]);
    }
    player.drones1 = buildDrone(scene, art, 1, target1.transform(), start + kDroneTarget1)
                         .getComponent<Helicopter_Drones>();
    player.drones2 = buildDrone(scene, art, 2, target2.transform(), start + kDroneTarget2)
                         .getComponent<Helicopter_Drones>();
    parts.controller = &player;
    return parts;
}

// Where the helicopter can be: from the view's left edge to its picture's right side, from the
// ground up to where it coasts once the lift stops at the ceiling (one slow frame of lift past
// it, then the rise that gravity takes away), picture included, and its upper drone above it
// (the drone follows its point without overshooting it). The HUD rows keep out of it.
HudLane helicopterLane(const Art& art, float gravity, float viewBottom) {
    const Vec2 picture = art.boy ? art.boy->worldSize() : Vec2{1.6f, 0.8f};
    const Vec2 drone = art.drone ? art.drone->worldSize() : Vec2{0.6f, 0.3f};
    const float lift = kFlyForce * 0.05f;
    const float coast = kFlyForce * kFlyForce / (2.f * std::max(-gravity * kGravityScale, 0.1f));
    const float above = std::max(picture.y * 0.5f, kDroneTarget1.y + drone.y * 0.5f);
    HudLane lane;
    lane.right = kExtraDistance + std::max(picture.x * 0.5f, kDroneTarget1.x + drone.x * 0.5f);
    lane.bottom = viewBottom;
    lane.top = Helicopter_PlayerController::kCeilingY + lift + coast + above;
    return lane;
}

}  // namespace

engine::SpriteRenderer& rotorace::addRenderer(engine::GameObject& o, engine::SpritePtr sprite,
                                              const char* layer, int order) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.setSortingLayerName(layer);
    r.sortingOrder = order;
    return r;
}

float rotorace::orthographicSizeFor(int width, int height) {
    if (width <= 0 || height <= 0) return kOrthographicSize;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return std::max(kOrthographicSize, kMinViewWidth / (2.f * aspect));
}

rotorace::View rotorace::viewFor(int width, int height) {
    View v;
    v.size = orthographicSizeFor(width, height);
    v.width = 2.f * v.size * static_cast<float>(std::max(width, 1)) /
              static_cast<float>(std::max(height, 1));
    v.bottom = -v.size;
    return v;
}

void buildRotorAceScene(engine::Scene& scene, const SceneConfig& config) {
    engine::Engine& engine = scene.engine();
    const Art art = loadArt();
    const View view = viewFor(engine.screenWidth(), engine.screenHeight());

    GameFrameOptions options;
    options.title = "旋翼王牌";
    options.rowTitles = {"时间", "生命", "关卡", "过关分"};
    options.hudLane = helicopterLane(art, engine.physics().gravity().y, view.bottom);
    GameFrame frame = buildGameFrame(scene, options, config);

    setLayerCollisions(engine.physics());
    engine::GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({view.width * 0.5f, 0.f, kCameraZ});
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = view.size;
    // See-through, so that the raster behind the world shows between the sprites.
    camera.backgroundColor = engine::Color::clear();
    // The screen may change shape during a game: the view and what stands on its edges follow.
    auto& fit = cameraObject.addComponent<RotorAceViewFit>();
    fit.builtFor(engine.screenWidth(), engine.screenHeight());
    fit.rows = frame.rowLayout;

    Backdrop backdrop = buildBackdrop(scene, art, view);
    fit.strips = std::move(backdrop.strips);
    fit.ground = &backdrop.ground->transform();
    buildSounds(scene, art);

    engine::GameObject& controllerObject = scene.createObject("GameController");
    auto& controller = controllerObject.addComponent<Helicopter_HGameController>();
    controller.bulletsHolder = &holder(scene, "EnemyBullets").transform();
    controller.rocketsHolder = &holder(scene, "Rockets").transform();
    controller.enemyHolderT1 = &holder(scene, "EnemiesT1").transform();
    controller.enemyHolderT2 = &holder(scene, "EnemiesT2").transform();
    controller.enemyHolderT3 = &holder(scene, "EnemiesT3").transform();
    controller.explosionHolder = &holder(scene, "Explosions").transform();
    controller.coinHolder = &holder(scene, "Coins").transform();
    controller.effectCoinHolder = &holder(scene, "CoinEffects").transform();
    setLevelIntervals(controller);
    setPoolStock(controller);

    Helicopter helicopter = buildHelicopter(scene, art);
    fit.helicopter = helicopter.controller->rigid2D.get();
    fit.standHeight = kSkidBox.y * 0.5f - kSkidY;
    fit.controller = &controller;

    engine::GameObject& uiObject = scene.createObject("UIManager");
    auto& ui = uiObject.addComponent<Helicopter_UIManager>();
    ui._FGUI = frame.gameBase;
    ui.Main = frame.mainBase;
    ui.Helicopterboy = helicopter.boy;
    ui.Helicoptergirl = helicopter.girl;
    buildRotorAceHangar(scene, ui);

    // On a plate of its own: yellow straight on the raster was lost on its white and yellow.
    engine::GameObject& notice = buildNotice(*frame.uiCanvas, "Notice_Rescued", Anchor::top(),
                                             {300.f, 64.f}, {0.f, -120.f}, "成功营救!", 40,
                                             rgb(0xfff27a));
    notice.addComponent<RotorAceNotice>();
    notice.setActive(false);
    helicopter.controller->notifyRescued = &notice;

    rotorace::SceneParts parts;
    parts.scene = &scene;
    parts.controller = &controller;
    parts.ui = &ui;
    parts.player = helicopter.controller;
    parts.enemyBulletTemplate = &buildProjectile(
        scene, "EnemyBullet", Helicopter_Const::ENEMY_BULLET_TAG, kEnemyBulletLayer,
        art.enemyBullet, kEnemyBulletBox, kEnemyBulletSpeed, 10);
    parts.rocketTemplate = &buildRocket(scene, art);
    controller.enemyBulletTemplate = parts.enemyBulletTemplate;
    controller.rocketTemplate = parts.rocketTemplate;
    parts.viewLeft = 0.f;
    parts.viewBottom = view.bottom;
    parts.viewWidth = view.width;
    // The enemies, pickups and road objects of the levels join the scene here.
    rotorace::buildRotorAceActors(parts);
    fit.carTemplate = controller.enemyTemplateT3;
    if (engine::GameObject* rig = controller.normalBoss.get())
        if (engine::GameObject* bosses = rig->parent()) fit.bosses = &bosses->transform();
}

}  // namespace scenes
