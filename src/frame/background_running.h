#pragma once
// The raster behind every game: a tiled picture that slides, or a spiral that turns over a
// plain ground, as the host's configuration asks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "frame/receive_local_data.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

/// Motion kinds of the raster. A configuration's RasterTypeID is this value minus one.
enum class BGType : int32_t {
    None = 0,     ///< no motion
    Top = 1,      ///< picture slides up
    Down = 2,     ///< picture slides down
    Left = 3,     ///< picture slides left
    Right = 4,    ///< picture slides right
    Forward = 5,  ///< spiral turns clockwise
    Reverse = 6,  ///< spiral turns counter-clockwise
};

/// Scene data of BackgroundRunning: what a copy of it keeps (see engine::Component).
struct BackgroundRunningData {
    /// Speed; after start-up the validated speed plus 200: canvas units per second when
    /// sliding, degrees per second when turning.
    float BGSpeed = 150.f;
    /// Reference width of the horizontal wrap-around (canvas units).
    float widht = 1024.f;
    /// Reference height of the vertical wrap-around (canvas units).
    float height = 768.f;
    /// Picture name under "BackgroundPicture/".
    std::string TextureName = "thebigsquare_blackandred";
    /// Motion as a RasterTypeID, 0 to 5.
    int32_t BGTypeId = 2;
};

/// Sits on the ground image (a tiled Image with a RectTransform under a canvas object that has a
/// CanvasScaler); its first child carries the spiral Image.
class BackgroundRunning : public engine::ComponentWith<BackgroundRunningData> {
public:
    /// This object's rectangle (set by Init).
    engine::Ref<engine::RectTransform> rectTransform;
    /// This object's image: the ground picture (set by Init).
    engine::Ref<engine::Image> img_BG;
    /// The first child's image: the spiral (set by Init).
    engine::Ref<engine::Image> img_Spiral;
    /// The motion in force.
    BGType gType = BGType::None;

    BackgroundRunning() = default;

    /// Takes the widgets and sets the picture up for `bGType` (a value outside Top..Reverse only
    /// records it).
    void Init(BGType bGType, std::shared_ptr<engine::Sprite> sprite);

    /// The plain ground of the spiral kinds for a picture name: "_blackandwhite" white, else
    /// "_blue" blue, else "_green" green, else "_black" black, else white (alpha 1).
    static engine::Color GroundColor(std::string_view textureName);

    /// Takes the raster fields of a configuration (RasterTypeID, RasterName, RasterSpeed) as this
    /// raster's values. The scene builder hands the run's configuration over here; start()
    /// validates whatever the values are then.
    void TakeConfig(const ReceiveLocalData& config);

    /// Validates its values (RasterInForce::Validated, which logs bad ones), loads the picture
    /// and Inits.
    void start() override;
    /// Slides the picture or turns the spiral by BGSpeed x frame time.
    void update() override;
};
