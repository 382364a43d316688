#pragma once
// What a raster means to the people who prescribe it: how long one light-dark cycle of the
// picture is along its motion, how often a fixed point of the screen goes through such a cycle,
// and, for a known screen and viewing distance, the same in degrees of visual angle. The
// figures are measured from the picture's own pixels, so a picture a host adds gets them too.

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/picture_pixels.h"
#include "frame/background_running.h"

/// How the screen is seen.
struct ViewingGeometry {
    /// Screen pixels per inch.
    double ppi = 0.0;
    /// Eye to screen, centimetres.
    double distanceCm = 0.0;
    /// Screen size in pixels.
    int screenWidth = 0;
    int screenHeight = 0;
};

/// Figures of one raster in force.
struct StimulusFigures {
    /// The motion (None: a still picture; every rate below is 0).
    BGType type = BGType::None;
    /// The speed in force: canvas units per second (slides) or degrees per second (spirals).
    double speed = 0.0;
    /// Slides: the picture's spatial period along the motion, canvas units (the smallest shift
    /// along it that maps the tiled picture onto itself; the tile when nothing shorter does).
    /// 0 when the picture does not change along the motion: no point of the screen changes.
    double periodUnits = 0.0;
    /// Spirals: light-dark cycles once around the centre (the arms).
    int arms = 0;
    /// Light-dark cycles per second at a fixed point of the screen: speed / period for slides,
    /// arms x turns per second for spirals.
    double temporalHz = 0.0;

    /// With a ViewingGeometry, at the screen's centre (small angles): the motion in degrees of
    /// visual angle per second, and the spatial frequency in cycles per degree. Spirals have no
    /// single value: they are given on a circle of `radiusDegrees` about the centre (a quarter
    /// of the screen's shorter side), where the pattern moves tangentially.
    std::optional<double> degreesPerSecond;
    std::optional<double> cyclesPerDegree;
    std::optional<double> radiusDegrees;

    /// Above the common guideline for flashing content (3 a second).
    bool aboveFlashGuideline() const { return temporalHz > kFlashGuidelineHz; }
    static constexpr double kFlashGuidelineHz = 3.0;
};

/// The smallest period of a tiled picture along x (`alongX`) or y, in its pixels: the shortest
/// shift (wrapping round, as the tiles do) under which the picture's luminance matches itself
/// within a few percent, refined to the whole number of periods per tile. The picture's width
/// (height) when nothing shorter matches; 0 when the picture does not change along that axis
/// at all (vertical stripes seen along y). See-through pixels show `behind`.
double measurePicturePeriod(const engine::PicturePixels& picture, bool alongX,
                            engine::Color behind = engine::Color::black());

/// Light-dark cycles once around the picture's centre (a spiral's arms), counted on a few
/// circles and taking the middle count; 0 for a picture without contrast. See-through pixels
/// show `behind` (the spiral's plain ground).
int countSpiralArms(const engine::PicturePixels& picture,
                    engine::Color behind = engine::Color::black());

/// The figures for `type` at `speed` for `picture` over `behind`, drawn in tiles of `tileUnits`
/// canvas units (slides; ignored for spirals), on a canvas of `pixelsPerUnit` screen pixels
/// per canvas unit. With `geometry`, the visual-angle figures too.
StimulusFigures computeStimulusFigures(BGType type, double speed,
                                       const engine::PicturePixels& picture, engine::Color behind,
                                       engine::Vec2 tileUnits, double pixelsPerUnit,
                                       const std::optional<ViewingGeometry>& geometry);

/// The figures of a raster background that has started (its picture, tile and canvas as they
/// are); none if it shows no picture.
std::optional<StimulusFigures> stimulusFiguresOf(const BackgroundRunning& raster,
                                                 const std::optional<ViewingGeometry>& geometry);

/// A plainly worded note for a pattern above the flash guideline; empty otherwise.
std::string photosensitivityNote(const StimulusFigures& figures);
