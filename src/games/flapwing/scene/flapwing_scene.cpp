// "Flapwing": the bird game's scene, as a scene editor would lay it out.
//
// World layout (units): the course is kSegments background segments of 10, end to end from
// kCourseStartX. Each segment carries two pipe pairs 5 apart (at its end and half a segment
// beyond, so that the first pipe lies ahead of the resting bird and none behind it), a ground
// and a ceiling bound that kill like pipes, and its move trigger. A segment is recycled when the
// bird reaches its trigger, 24 units past the segment's start: by then the segment and its pipes
// have left the view on the left, and the segment lands 40 units ahead, beyond the view on the
// right. The view is at least 2 x 3.5 units high and 2 x 2.8 wide (taller on narrow screens)
// and leads the bird by 1.99, so this holds up to a 3:1 screen, and the start covers the view
// up to 2.4:1.
//
// The pictures end 0.6 below the road, and a lower pipe reaches further down, so each segment
// draws the pictures' ground strip again in front of the pipes (pipes go into the ground) and
// a plain fill of the ground's colour below it, deep enough for any view.

#include "games/flapwing/scene/flapwing_scene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/scenes/game_frame.h"
#include "frame/scenes/view_fit.h"
#include "frame/static_date.h"
#include "games/flapwing/flapwing_bird.h"
#include "games/flapwing/flapwing_follow_bird.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/flapwing_move_trigger.h"
#include "games/flapwing/flapwing_pipe.h"
#include "games/flapwing/flapwing_pipe_up_or_down.h"
#include "games/flapwing/flapwing_resources_manager.h"
#include "games/flapwing/scene/flapwing_ground.h"

namespace scenes {
namespace {

using engine::Vec2;
using engine::Vec3;
using namespace flapwing;

constexpr float kSegmentLength = Bird_MoveTrigger::kSegmentLength;
// Offsets from a segment's centre (its origin).
constexpr std::array<float, 2> kPipeX = {5.f, 10.f};
constexpr float kTriggerX = 19.f;
// The background picture is 7 high; its ground strip (the lowest 0.6) sits on the ground bound.
constexpr float kBackgroundHeight = 7.f;
constexpr float kGroundStrip = 0.6f;
constexpr float kBoundThickness = 1.f;
constexpr Vec2 kPipeSize{0.96f, 6.4f};
// The pipe's body is narrower than its lip; the collider follows the body plus half the lip.
constexpr Vec2 kPipeCollider{0.86f, 6.4f};
constexpr Vec2 kBirdCollider{0.44f, 0.34f};
constexpr float kBirdGravityScale = 1.f;

// The ground colour of each background, as tools/svggen/flapwing.py paints its strip.
constexpr std::array<uint32_t, 4> kGroundColours = {0x7a5230, 0x3d4048, 0x2f7d34, 0xdce8f5};

engine::Color colourOf(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.f, static_cast<float>(rgb & 0xff) / 255.f,
            1.f};
}

struct Art {
    std::array<engine::SpritePtr, 5> birds;
    std::array<engine::SpritePtr, 4> backgrounds;
    std::array<engine::SpritePtr, 2> pipes;
    std::shared_ptr<engine::AudioClip> flap, score, hit, die;
};

// Sprites and clips are cached by the engine, so a reload after a death loads nothing.
Art loadArt() {
    Art art;
    for (size_t i = 0; i < art.birds.size(); ++i)
        art.birds[i] = engine::loadSprite("Flapwing/bird_" + std::to_string(i));
    for (size_t i = 0; i < art.backgrounds.size(); ++i)
        art.backgrounds[i] = engine::loadSprite("Flapwing/bg_" + std::to_string(i));
    for (size_t i = 0; i < art.pipes.size(); ++i)
        art.pipes[i] = engine::loadSprite("Flapwing/pipe_" + std::to_string(i));
    engine::AudioSystem& audio = engine::Engine::current().audio();
    art.flap = audio.loadClip("Sounds/Bird/flap");
    art.score = audio.loadClip("Sounds/Bird/score");
    art.hit = audio.loadClip("Sounds/Bird/hit");
    art.die = audio.loadClip("Sounds/Bird/die");
    return art;
}

engine::MaterialPtr materialOf(const engine::SpritePtr& sprite, Vec2 scale = {1.f, 1.f}) {
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = sprite ? sprite->texture : nullptr;
    material->mainTextureScale = scale;
    return material;
}

engine::SpriteRenderer& addRenderer(engine::GameObject& o, engine::SpritePtr sprite,
                                    engine::MaterialPtr material, const char* layer) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.material = std::move(material);
    r.setSortingLayerName(layer);
    return r;
}

engine::AudioSource& addSound(engine::GameObject& o, std::shared_ptr<engine::AudioClip> clip) {
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    return s;
}

struct Sounds {
    engine::AudioSource* hit = nullptr;
    engine::AudioSource* die = nullptr;
};

// The materials every segment shares.
struct Materials {
    engine::MaterialPtr back, pipe;
    // The background's ground strip (its lowest rows) and the plain fill under it.
    engine::MaterialPtr strip, fill;
};

void addKiller(engine::GameObject& o, Vec2 size, const Sounds& sounds) {
    o.addComponent<engine::BoxCollider2D>(size);
    auto& killer = o.addComponent<Bird_PipeUpOrDown>();
    killer.hitMusic = sounds.hit;
    killer.dieMusic = sounds.die;
}

Bird_Pipe& buildPipePair(engine::GameObject& segment, const std::string& name, float x,
                         const Art& art, const engine::MaterialPtr& pipeMaterial,
                         const Sounds& sounds) {
    engine::GameObject& pair = segment.createChild(name);
    pair.transform().setLocalPosition({x, Bird_Pipe::kLowY, 0.f});
    pair.addComponent<engine::BoxCollider2D>(Vec2{kPipeSize.x, kGap}, true);
    addSound(pair, art.score);

    const float pieceY = kGap * 0.5f + kPipeSize.y * 0.5f;
    engine::GameObject& up = pair.createChild("pipe_up");
    up.transform().setLocalPosition({0.f, pieceY, 0.f});
    addRenderer(up, art.pipes[0], pipeMaterial, "Platform").flipY = true;  // lip down, over the gap
    addKiller(up, kPipeCollider, sounds);

    engine::GameObject& down = pair.createChild("pipe_down");
    down.transform().setLocalPosition({0.f, -pieceY, 0.f});
    addRenderer(down, art.pipes[0], pipeMaterial, "Platform");
    addKiller(down, kPipeCollider, sounds);

    return pair.addComponent<Bird_Pipe>();
}

// In front of the pipes, behind the bird.
constexpr int kGroundOrder = 1;

void buildGround(engine::GameObject& segment, const Materials& materials) {
    const float pictureBottom = kGroundY - kGroundStrip - kCourseY;
    engine::GameObject& strip = segment.createChild("GroundStrip");
    strip.transform().setLocalPosition({0.f, pictureBottom + kGroundStrip * 0.5f, 0.f});
    addRenderer(strip, nullptr, materials.strip, "Platform").sortingOrder = kGroundOrder;
    engine::GameObject& fill = segment.createChild("GroundFill");
    fill.transform().setLocalPosition({0.f, pictureBottom - kGroundFillDepth * 0.5f, 0.f});
    auto& r = addRenderer(fill, nullptr, materials.fill, "Platform");
    r.fillSize = {kSegmentLength, kGroundFillDepth};
    r.sortingOrder = kGroundOrder;
}

engine::GameObject& buildSegment(engine::GameObject& course, int index, const Art& art,
                                 const Materials& materials, const Sounds& sounds) {
    const engine::MaterialPtr& backMaterial = materials.back;
    const engine::MaterialPtr& pipeMaterial = materials.pipe;
    engine::GameObject& segment = course.createChild("Segment_" + std::to_string(index));
    const float centreX = kCourseStartX + kSegmentLength * (static_cast<float>(index) + 0.5f);
    segment.transform().setPosition({centreX, kCourseY, 0.f});

    const float groundTop = kGroundY - kCourseY;
    engine::GameObject& picture = segment.createChild("BG");
    picture.transform().setLocalPosition(
        {0.f, groundTop - kGroundStrip + kBackgroundHeight * 0.5f, 0.f});
    addRenderer(picture, art.backgrounds[0], backMaterial, "Background");
    buildGround(segment, materials);

    Bird_Pipe& first = buildPipePair(segment, "Pipe_0", kPipeX[0], art, pipeMaterial, sounds);
    Bird_Pipe& second = buildPipePair(segment, "Pipe_1", kPipeX[1], art, pipeMaterial, sounds);

    engine::GameObject& ground = segment.createChild("Ground");
    ground.transform().setLocalPosition({0.f, groundTop - kBoundThickness * 0.5f, 0.f});
    addKiller(ground, {kSegmentLength, kBoundThickness}, sounds);
    engine::GameObject& ceiling = segment.createChild("Ceiling");
    ceiling.transform().setLocalPosition({0.f, kCeilingY - kCourseY + kBoundThickness * 0.5f, 0.f});
    addKiller(ceiling, {kSegmentLength, kBoundThickness}, sounds);

    // Spans the whole band between the bounds, so the bird reaches it at any height.
    engine::GameObject& trigger = segment.createChild("MoveTrigger");
    trigger.transform().setLocalPosition(
        {kTriggerX, (kGroundY + kCeilingY) * 0.5f - kCourseY, 0.f});
    trigger.addComponent<engine::BoxCollider2D>(
        Vec2{0.2f, kCeilingY - kGroundY + 2.f * kBoundThickness}, true);
    auto& mover = trigger.addComponent<Bird_MoveTrigger>();
    mover.currentBg = &segment.transform();
    mover.pipe1 = &first;
    mover.pipe2 = &second;
    return segment;
}

engine::GameObject& buildBird(engine::Scene& scene, const Art& art,
                              const engine::MaterialPtr& playerMaterial) {
    engine::GameObject& bird = scene.createObject("Bird");
    bird.setTag("Player");
    bird.transform().setPosition({kBirdStartX, kBirdStartY, 0.f});
    // The renderer shows one cell of the 3-frame strip at the cell's size.
    std::shared_ptr<engine::Sprite> cell;
    if (art.birds[0]) {
        cell = std::make_shared<engine::Sprite>(*art.birds[0]);
        cell->rect.w /= 3.f;
    }
    addRenderer(bird, cell, playerMaterial, "Player");
    // Rests in the air until the first tap makes it dynamic (Bird_Bird::getLife).
    auto& body = bird.addComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    body.setGravityScale(kBirdGravityScale);
    body.setConstraints(engine::Constraints::FreezeRotation);
    bird.addComponent<engine::BoxCollider2D>(kBirdCollider);
    addSound(bird, art.flap);
    bird.addComponent<Bird_Bird>();
    return bird;
}

}  // namespace

void buildFlapwing(engine::Scene& scene, const SceneConfig& config) {
    GameFrameOptions options;
    options.title = "飞翔小鸟";
    options.rowTitles = {"时间", "得分"};
    GameFrame frame = buildGameFrame(scene, options, config);

    const Art art = loadArt();
    // Dressed as the last game was, so that a restart shows no other skin until its own draw.
    const int last = StaticDate::SkinFilePath;
    const auto& skin =
        Bird_GameManager::kSkinTable[static_cast<size_t>(last >= 0 && last < 5 ? last : 0)];
    auto backMaterial = materialOf(art.backgrounds[static_cast<size_t>(skin.bg)]);
    auto pipeMaterial = materialOf(art.pipes[static_cast<size_t>(skin.pillar)]);
    auto playerMaterial = materialOf(art.birds[static_cast<size_t>(skin.skin)], {1.f / 3.f, 1.f});

    engine::GameObject& soundObject = scene.createObject("Sounds");
    Sounds sounds;
    sounds.hit = &addSound(soundObject.createChild("Hit"), art.hit);
    sounds.die = &addSound(soundObject.createChild("Die"), art.die);

    Materials materials;
    materials.back = backMaterial;
    materials.pipe = pipeMaterial;
    // The strip's window: the picture's lowest kGroundStrip of its kBackgroundHeight.
    materials.strip = materialOf(art.backgrounds[static_cast<size_t>(skin.bg)],
                                 {1.f, kGroundStrip / kBackgroundHeight});
    materials.fill = std::make_shared<engine::Material>();
    engine::GameObject& course = scene.createObject("Course");
    engine::GameObject* furthest = nullptr;
    for (int i = 0; i < kSegments; ++i) furthest = &buildSegment(course, i, art, materials, sounds);

    // Before the manager: it looks the bird up by tag on creation.
    buildBird(scene, art, playerMaterial);

    engine::GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition(
        Bird_FollowBird::CameraPosition({kBirdStartX, kBirdStartY, 0.f}));
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = kOrthographicSize;
    // See-through, so that the raster drawn behind the world shows between the sprites.
    camera.backgroundColor = engine::Color::clear();
    auto& fit = cameraObject.addComponent<ViewFit>();
    fit.minHalfHeight = kOrthographicSize;
    fit.minHalfWidth = kMinHalfWidth;
    cameraObject.addComponent<Bird_FollowBird>();

    engine::GameObject& managerObject = scene.createObject("GameManager");
    auto& lists = managerObject.addComponent<Bird_ResourcesManager>();
    lists.SkinList.assign(art.birds.begin(), art.birds.end());
    lists.BGList.assign(art.backgrounds.begin(), art.backgrounds.end());
    lists.PillarList.assign(art.pipes.begin(), art.pipes.end());
    auto& manager = managerObject.addComponent<Bird_GameManager>();
    manager.firstBg = &furthest->transform();
    manager.BackMaterial = backMaterial;
    manager.PlayerMaterial = playerMaterial;
    manager.PipeMaterial = pipeMaterial;
    manager.Canvas = frame.uiCanvas->getComponent<engine::Canvas>();
    manager.manager = &lists;
    manager.GamePanel = frame.gameBase;
    manager.MainPanel = frame.mainBase;

    // After the manager, so that a new skin reaches the ground in the frame it is dressed.
    auto& ground = scene.createObject("GroundDress").addComponent<FlapwingGround>();
    ground.source = backMaterial;
    ground.strip = materials.strip;
    ground.fill = materials.fill;
    ground.panel = frame.mainBase;
    for (size_t i = 0; i < art.backgrounds.size(); ++i)
        if (art.backgrounds[i])
            ground.looks.push_back({art.backgrounds[i]->texture, colourOf(kGroundColours[i])});
}

}  // namespace scenes
