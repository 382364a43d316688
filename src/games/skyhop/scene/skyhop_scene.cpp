// "Skyhop": the platform game's scene, as a scene editor would lay it out.
//
// Platforms (0.8 x 0.4 units on screen) stand one step (0.554, 0.645) apart, so neighbours
// overlap a little sideways like stairs. Their physics is narrower than their picture:
//  - a solid slab, 0.36 wide, whose top is the walking surface kSurface above the origin. The
//    player always lands on a platform's centre, and a narrow slab keeps the rising player's box
//    clear of the next platform's side;
//  - a landing trigger, 0.6 wide, from the surface to 0.5 above it. Neighbouring triggers
//    overlap, so the downward ray finds a platform all along a hop (the player's body gathers
//    downward speed from gravity while the hop tween carries it up), and a player rising into it
//    from the side enters it before its feet are as high as the hazards below. Reaching no lower
//    than the surface, the trigger of the platform two steps up (over the one a hop leaves, when
//    the path turns at the one it reaches) stays clear of the head of the player's short box.
// Spikes stand at a platform's outer edge, on the side the path arrives from (the side where
// the false branch leads off). Their collider (a trigger touching nothing: the sideways rays
// are all it is for) lies between 0.31 and 0.35 from the centre, just out of the rays' 0.3
// reach of a player at the centre, and from 0.6 to 1.0 above the surface. That band is what
// makes quick taps safe: a hop that arrives from the spikes' side peaks 0.47 above the surface
// (its target is 0.8 above the platform's origin), and a hop started at any moment of that
// arrival toward the path's next platform (a player who taps again as soon as the landing
// trigger lets it) is past the rays' reach of the spikes before its feet are 0.55 up; a hop
// toward the spikes, from wherever it starts, climbs through the band within their reach. The
// spikes are drawn as tall as what they reach.
// Obstacles stand on a random side (the pool mirrors them), and the path turns after an
// obstacle platform, so half of them stand where the next hop of the path passes over them:
// they are scenery, with no collider for the rays to find.

#include "games/skyhop/scene/skyhop_scene.h"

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
#include "engine/render/loop_animation.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "frame/scenes/game_frame.h"
#include "frame/scenes/view_fit.h"
#include "games/skyhop/skyhop_camera_follow.h"
#include "games/skyhop/skyhop_game_manager.h"
#include "games/skyhop/skyhop_layer.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_object_pool.h"
#include "games/skyhop/skyhop_platform_script.h"
#include "games/skyhop/skyhop_platform_spawner.h"
#include "games/skyhop/skyhop_player_controller.h"
#include "games/skyhop/skyhop_sound_manager.h"

namespace scenes {
namespace {

using engine::LayerMask;
using engine::Vec2;
using engine::Vec3;
using namespace skyhop;

// Pixels per unit of the pictures: platforms 96 px -> 0.8, the player 48 x 64 px -> 0.32 x 0.43,
// obstacles 40 x 48 px -> 0.16 x 0.19, spikes 48 x 250 px -> 0.19 x 1, the diamond 32 px -> 0.23.
constexpr float kPlatformPpu = 120.f;
constexpr float kPlayerPpu = 150.f;
constexpr float kObstaclePpu = 250.f;
constexpr float kSpikePpu = 250.f;
constexpr float kDiamondPpu = 140.f;

constexpr Vec2 kSlabSize{0.36f, 0.12f};
// The trigger spans from the surface to 0.5 above it: tall enough that a player rising past it
// between two physics steps still overlaps it at one of them.
constexpr Vec2 kLandingSize{2.f * kLandingHalfWidth, 0.5f};
constexpr float kLandingCentre = kSurface + kLandingSize.y * 0.5f;

// Obstacles and spikes: centre 0.33 from the platform's centre; the spikes' collider is 0.04
// wide, on the picture's centre line.
constexpr float kHazardX = 0.33f;
constexpr float kHazardWidth = 0.04f;
constexpr float kSpikeBandBottom = 0.6f;
constexpr float kSpikeTop = 1.f;

// The player's box: narrow and short, its bottom at the picture's feet.
constexpr Vec2 kPlayerBox{0.16f, 0.24f};
constexpr float kPlayerFeet = -32.f / kPlayerPpu;

constexpr Vec2 kDiamondBox{0.14f, 0.14f};

constexpr int kInitSpawnCount = 5;
// The bot's long games (eleven minutes at its steady pace) never have more than 24 plain
// platforms in use at once; the rest is margin for quicker play.
constexpr int kNormalSpawnCount = 32;

struct Art {
    std::vector<engine::SpritePtr> platforms;
    std::vector<engine::SpritePtr> skins;
    std::array<engine::SpritePtr, 2> common, grass, winter;
    engine::SpritePtr spikes, diamond, particle;
    std::shared_ptr<engine::AudioClip> jump, death, diamondSound, click;
};

std::string numbered(const char* stem, size_t i) {
    return std::string("Skyhop/") + stem + std::to_string(i);
}

// Sprites and clips are cached by the engine, so a reload after a death loads nothing.
Art loadArt() {
    Art art;
    for (size_t i = 0; i < kThemes; ++i)
        art.platforms.push_back(engine::loadSprite(numbered("platform_", i), kPlatformPpu));
    for (size_t i = 0; i < kSkins; ++i)
        art.skins.push_back(engine::loadSprite(numbered("player_", i), kPlayerPpu));
    for (size_t i = 0; i < 2; ++i) {
        art.common[i] = engine::loadSprite(numbered("obstacle_common_", i), kObstaclePpu);
        art.grass[i] = engine::loadSprite(numbered("obstacle_grass_", i), kObstaclePpu);
        art.winter[i] = engine::loadSprite(numbered("obstacle_winter_", i), kObstaclePpu);
    }
    art.spikes = engine::loadSprite("Skyhop/spikes", kSpikePpu);
    art.diamond = engine::loadSprite("Skyhop/diamond", kDiamondPpu);
    art.particle = engine::loadSprite("Skyhop/particle");
    engine::AudioSystem& audio = engine::Engine::current().audio();
    art.jump = audio.loadClip("Sounds/Skyhop/jump");
    art.death = audio.loadClip("Sounds/Skyhop/death");
    art.diamondSound = audio.loadClip("Sounds/Skyhop/diamond");
    art.click = audio.loadClip("Sounds/Skyhop/click");
    return art;
}

engine::SpriteRenderer& addRenderer(engine::GameObject& o, engine::SpritePtr sprite) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    return r;
}

engine::BoxCollider2D& addBox(engine::GameObject& o, Vec2 size, Vec2 offset, bool trigger) {
    auto& box = o.addComponent<engine::BoxCollider2D>(size, trigger);
    box.setOffset(offset);
    return box;
}

// A picture on the sorting layer "Platform", put there by Skyhop_Layer when the copy wakes.
void onPlatformLayer(engine::GameObject& o) {
    o.addComponent<Skyhop_Layer>().SortingLayerName = "Platform";
}

// Templates are kept inactive: their copies wake only when the game activates them.
engine::GameObject& makeTemplate(engine::Scene& scene, std::string name) {
    engine::GameObject& t = scene.createTemplate(std::move(name));
    t.setActive(false);
    return t;
}

/// A plain platform: picture, body, slab, landing trigger and the platform script.
engine::GameObject& buildPlatform(engine::Scene& scene, std::string name, const Art& art) {
    engine::GameObject& p = makeTemplate(scene, std::move(name));
    p.setTag("PlatForm");
    p.setLayer(kPlatformLayer);
    engine::SpriteRenderer& picture = addRenderer(p, art.platforms[0]);
    onPlatformLayer(p);
    auto& body = p.addComponent<engine::Rigidbody2D>(engine::BodyType::Static);
    body.setConstraints(engine::Constraints::FreezeRotation);
    addBox(p, kSlabSize, {0.f, kSurface - kSlabSize.y * 0.5f}, false);
    addBox(p, kLandingSize, {0.f, kLandingCentre}, true);
    auto& script = p.addComponent<Skyhop_PlatFormScript>();
    script.spriteRenderers.emplace_back(picture);
    return p;
}

/// A picture standing on the platform's surface at its edge on side `side` (-1 left, 1 right),
/// stretched upwards to `height` when that is given.
engine::GameObject& addEdgePicture(engine::GameObject& platform, const char* name,
                                   engine::SpritePtr sprite, float side, float height = 0.f) {
    engine::GameObject& h = platform.createChild(name);
    const float natural = sprite ? sprite->worldSize().y : 0.f;
    const float stretch = height > 0.f && natural > 0.f ? height / natural : 1.f;
    h.transform().setLocalPosition({side * kHazardX, kSurface + natural * stretch * 0.5f, 0.f});
    h.transform().setLocalScale({1.f, stretch, 1.f});
    auto& r = addRenderer(h, std::move(sprite));
    r.sortingOrder = 1;
    onPlatformLayer(h);
    return h;
}

engine::GameObject& buildObstaclePlatform(engine::Scene& scene, std::string name, const Art& art,
                                          engine::SpritePtr obstacle) {
    engine::GameObject& p = buildPlatform(scene, std::move(name), art);
    engine::GameObject& o = addEdgePicture(p, "Obstacle", std::move(obstacle), 1.f);
    p.getComponent<Skyhop_PlatFormScript>()->Obstacle = &o.transform();
    return p;
}

// The spikes are not the script's Obstacle: the left and the right platform each keep theirs.
engine::GameObject& buildSpikePlatform(engine::Scene& scene, std::string name, const Art& art,
                                       float side) {
    engine::GameObject& p = buildPlatform(scene, std::move(name), art);
    engine::GameObject& h = addEdgePicture(p, "Spikes", art.spikes, side, kSpikeTop);
    h.setTag("Obstaslc");
    h.setLayer(kObstacleLayer);
    // The band in the child's own (stretched) units, measured from its centre.
    const float stretch = h.transform().localScale().y;
    const float centre = h.transform().localPosition().y - kSurface;
    const float mid = (kSpikeBandBottom + kSpikeTop) * 0.5f - centre;
    addBox(h, {kHazardWidth, (kSpikeTop - kSpikeBandBottom) / stretch}, {0.f, mid / stretch}, true);
    return p;
}

engine::GameObject& buildPlayer(engine::Scene& scene, const Art& art) {
    engine::GameObject& p = makeTemplate(scene, "Player");
    p.setTag("Player");
    p.setLayer(kPlayerLayer);
    addRenderer(p, art.skins[0]);
    auto& body = p.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
    body.setConstraints(engine::Constraints::FreezeRotation);
    addBox(p, kPlayerBox, {0.f, kPlayerFeet + kPlayerBox.y * 0.5f}, false);
    p.createChild("RayDown").transform().setLocalPosition({0.f, kPlayerFeet, 0.f});
    auto& controller = p.addComponent<Skyhop_PlayerController>();
    controller.platformLayer = LayerMask::only(kPlatformLayer);
    controller.obstaslcLayer = LayerMask::only(kObstacleLayer);
    return p;
}

engine::GameObject& buildDiamond(engine::Scene& scene, const Art& art) {
    engine::GameObject& d = makeTemplate(scene, "Diamond");
    d.setTag("PickUp");
    d.setLayer(kPickUpLayer);
    addRenderer(d, art.diamond);
    addBox(d, kDiamondBox, {}, false);
    auto& bob = d.addComponent<engine::LoopAnimation>();
    bob.clip = engine::LoopAnimation::Clip::Bob;
    bob.amplitude = 0.03f;
    bob.period = 1.2f;
    bob.playOnEnable = true;
    return d;
}

engine::GameObject& buildDeathEffect(engine::Scene& scene, const Art& art) {
    engine::GameObject& e = makeTemplate(scene, "DeathEffect");
    auto& burst = e.addComponent<engine::ParticleBurst>();
    burst.sprite = art.particle;
    burst.count = 28;
    burst.duration = 0.9f;
    burst.speed = 2.8f;
    burst.gravity = -5.f;
    burst.startColor = {1.f, 0.95f, 0.6f, 1.f};
    burst.endColor = {1.f, 0.35f, 0.1f, 0.f};
    burst.setSortingLayerName("Effects");
    return e;
}

// Platforms touch only the player; hazards touch nothing (the rays find them); diamonds touch
// only the player.
void setLayerCollisions(engine::PhysicsWorld& physics) {
    physics.setLayerCollisionMask(kObstacleLayer, LayerMask::none());
    physics.setLayerCollisionMask(kPlatformLayer, LayerMask::only(kPlayerLayer));
    physics.setLayerCollisionMask(kPickUpLayer, LayerMask::only(kPlayerLayer));
    physics.setLayerCollisionMask(kPlayerLayer,
                                  LayerMask::only(kPlatformLayer) | LayerMask::only(kPickUpLayer));
}

void buildSounds(engine::Scene& scene, const Art& art) {
    engine::GameObject& o = scene.createObject("SoundManager");
    for (const char* child : {"Jump", "Deal", "Diamond", "ButtonClick"})
        o.createChild(child).addComponent<engine::AudioSource>();
    auto& sounds = o.addComponent<Skyhop_SoundManager>();
    sounds.JumpClip = art.jump;
    sounds.DealClip = art.death;
    sounds.DiamondClip = art.diamondSound;
    sounds.ButtonClickClip = art.click;
}

void buildVars(engine::Scene& scene, const Art& art) {
    engine::GameObject& o = scene.createObject("ManagerVars");
    auto& vars = o.addComponent<Skyhop_ManagerVars>();
    vars.platformThemeSpriteList = art.platforms;
    vars.skinBGSpriteList = art.skins;
    vars.charactersPre = &buildPlayer(scene, art);
    vars.normalPlatformPre = &buildPlatform(scene, "NormalPlatform", art);
    vars.SpikePlatFormLeft = &buildSpikePlatform(scene, "SpikePlatformLeft", art, -1.f);
    vars.SpikePlatFormRight = &buildSpikePlatform(scene, "SpikePlatformRight", art, 1.f);
    vars.DeathEffectPre = &buildDeathEffect(scene, art);
    vars.DiamondPre = &buildDiamond(scene, art);
    for (size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        vars.commonPlatformGrop.emplace_back(
            &buildObstaclePlatform(scene, "CommonPlatform_" + n, art, art.common[i]));
        vars.grassPlatformGrop.emplace_back(
            &buildObstaclePlatform(scene, "GrassPlatform_" + n, art, art.grass[i]));
        vars.winterPlatformGrop.emplace_back(
            &buildObstaclePlatform(scene, "WinterPlatform_" + n, art, art.winter[i]));
    }
}

}  // namespace

void buildSkyhopScene(engine::Scene& scene, const SceneConfig& config) {
    GameFrameOptions options;
    options.title = "跳跳平台";
    options.rowTitles = {"时间", "得分", "钻石"};
    GameFrame frame = buildGameFrame(scene, options, config);

    setLayerCollisions(scene.engine().physics());
    const Art art = loadArt();
    buildVars(scene, art);
    buildSounds(scene, art);

    engine::GameObject& managerObject = scene.createObject("GameManager");
    auto& manager = managerObject.addComponent<Skyhop_GameManager>();
    manager.FGUI = frame.gameBase;
    manager.Main = frame.mainBase;

    auto& pool = scene.createObject("ObjectPool").addComponent<Skyhop_ObjectPool>();
    pool.InitSpawnCount = kInitSpawnCount;
    pool.NormalSpawnCount = kNormalSpawnCount;
    scene.createObject("PlatFormSpawner").addComponent<Skyhop_PlatFormSpawner>().startSpawnPos =
        kStartSpawnPos;

    engine::GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition(kCameraStart);
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = kOrthographicSize;
    // See-through, so that the raster behind the world shows between the platforms.
    camera.backgroundColor = engine::Color::clear();
    auto& fit = cameraObject.addComponent<ViewFit>();
    fit.minHalfHeight = kOrthographicSize;
    fit.minHalfWidth = kMinHalfWidth;
    fit.maxHalfHeight = kMaxOrthographicSize;
    cameraObject.addComponent<Skyhop_CameraFollow>();
}


}  // namespace scenes
