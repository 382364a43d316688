#include "frame/background_running.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/raster_wrap.h"
#include "frame/training_report.h"
#include "resources/resource_manager.h"

namespace {

constexpr float kSpiralScaleMin = 1.2f;
constexpr float kSpiralScaleMax = 1.7f;

}  // namespace

engine::Color BackgroundRunning::GroundColor(std::string_view textureName) {
    // "_blackandwhite" contains "_black", and "_blue" must win over "_black": order matters.
    if (textureName.find("_blackandwhite") != std::string_view::npos) return engine::Color{1, 1, 1, 1};
    if (textureName.find("_blue") != std::string_view::npos) return engine::Color{0, 0, 1, 1};
    if (textureName.find("_green") != std::string_view::npos) return engine::Color{0, 1, 0, 1};
    if (textureName.find("_black") != std::string_view::npos) return engine::Color{0, 0, 0, 1};
    return engine::Color{1, 1, 1, 1};
}

void BackgroundRunning::TakeConfig(const ReceiveLocalData& config) {
    BGTypeId = config.RasterTypeID;
    TextureName = config.RasterName;
    BGSpeed = config.RasterSpeed;
}

void BackgroundRunning::start() {
    RasterInForce raster = RasterInForce::Validated({BGTypeId, TextureName, BGSpeed});
    BGTypeId = raster.typeId;
    TextureName = std::move(raster.pictureName);
    if (raster.blockette) {
        // Half the pixels per unit draws every tile at half its size.
        engine::GameObject* parent = gameObject().parent();
        if (engine::CanvasScaler* scaler = parent ? parent->getComponentInParent<engine::CanvasScaler>() : nullptr)
            scaler->referencePixelsPerUnit *= 0.5f;
    }
    BGSpeed = raster.speed;
    // No name is a missing picture like any other, not a path to refuse (and log). Any other
    // name comes from the host; the engine's resource-path check refuses what could leave the
    // picture folder.
    engine::SpritePtr sprite =
        TextureName.empty()
            ? nullptr
            : Singleton<ResourceManager>::GetInstance().loadResource<engine::Sprite>(
                  "BackgroundPicture/" + TextureName);
    Init(static_cast<BGType>(BGTypeId + 1), std::move(sprite));
    TrainingReport::RasterInForce(*this, raster.blockette, raster.configuredSpeed);
}

void BackgroundRunning::Init(BGType bGType, std::shared_ptr<engine::Sprite> sprite) {
    rectTransform = getComponent<engine::RectTransform>();
    img_BG = getComponent<engine::Image>();
    engine::GameObject* spiralObject = gameObject().child(0);
    img_Spiral = spiralObject ? spiralObject->getComponent<engine::Image>() : nullptr;

    engine::Image* ground = img_BG.get();
    engine::Image* spiral = img_Spiral.get();
    // Both move every frame by fractions of a pixel: drawn at their exact place and angle.
    if (ground) ground->subPixel = true;
    if (spiral) spiral->subPixel = true;
    auto hideSpiral = [&] {
        if (spiral) spiral->transform().setLocalScale({0.f, 0.f, 0.f});
    };
    switch (bGType) {
        case BGType::Top:
            if (ground) ground->sprite = sprite;
            hideSpiral();
            // Upside down: the tiling corner shows at the top right, where the rect grows.
            transform().setLocalEulerAngles({0.f, 0.f, 180.f});
            break;
        case BGType::Down:
        case BGType::Left:
            if (ground) ground->sprite = sprite;
            hideSpiral();
            transform().setLocalEulerAngles({0.f, 0.f, 0.f});
            break;
        case BGType::Right:
            if (ground) ground->sprite = sprite;
            hideSpiral();
            // Mirrored: the tiling corner shows at the bottom right, where the rect grows.
            transform().setLocalEulerAngles({0.f, 180.f, 0.f});
            break;
        case BGType::Forward:
        case BGType::Reverse: {
            const float k = engine::random().range(kSpiralScaleMin, kSpiralScaleMax);
            if (ground) {
                ground->sprite = nullptr;
                engine::Color c = GroundColor(TextureName);
                c.a = ground->color.a;
                ground->color = c;
            }
            if (spiral) {
                spiral->sprite = sprite;
                spiral->transform().setLocalScale({k, k, 1.f});
            }
            transform().setLocalEulerAngles({0.f, 0.f, 0.f});
            break;
        }
        case BGType::None:
            break;
    }
    gType = bGType;
}

void BackgroundRunning::update() {
    const float v = BGSpeed * engine::Engine::current().deltaTime();
    engine::RectTransform* rect = rectTransform.get();
    // The offsets wrap at whole drawn tile periods and keep the step beyond the limit, so the
    // wrap-around frame moves the pattern as far as any other (RasterWrapDistance).
    const float wrap = RasterWrapDistance(*this);
    switch (gType) {
        case BGType::Top:
            if (!rect) return;
            rect->offsetMax.y += v;
            if (rect->offsetMax.y >= wrap) rect->offsetMax = {0.f, RasterWrapped(rect->offsetMax.y, wrap)};
            break;
        case BGType::Down:
            if (!rect) return;
            rect->offsetMin.y -= v;
            if (rect->offsetMin.y <= -wrap) rect->offsetMin = {0.f, -RasterWrapped(-rect->offsetMin.y, wrap)};
            break;
        case BGType::Left:
            if (!rect) return;
            rect->offsetMin.x -= v;
            if (rect->offsetMin.x <= -wrap) rect->offsetMin = {-RasterWrapped(-rect->offsetMin.x, wrap), 0.f};
            break;
        case BGType::Right:
            if (!rect) return;
            rect->offsetMax.x += v;
            if (rect->offsetMax.x >= wrap) rect->offsetMax = {RasterWrapped(rect->offsetMax.x, wrap), 0.f};
            break;
        case BGType::Forward:
            if (engine::Image* spiral = img_Spiral.get()) spiral->transform().rotateZ(-v);
            break;
        case BGType::Reverse:
            if (engine::Image* spiral = img_Spiral.get()) spiral->transform().rotateZ(v);
            break;
        case BGType::None:
            break;
    }
}
