#pragma once
// What a raster means to the people who prescribe it: how long one light-dark cycle of the
// picture is along its motion, how often a fixed point of the screen goes through such a cycle,
// and, for a known screen and viewing distance, the same in degrees of visual angle. The
// figures are measured from the picture's own pixels, so a picture a host adds gets them too.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

/// How a turning picture is drawn: its side on the canvas at the scale drawn, that scale, and the
/// view it turns in (canvas units). The picture turns about the view's centre.
struct SpiralDrawing {
    double pictureUnits = 0.0;  ///< the picture's side (its longer one) as drawn, canvas units
    double scale = 1.0;         ///< the spiral's scale drawn at the scene start (1.2 to 1.7)
    engine::Vec2 viewUnits;     ///< the view's size, canvas units
};

/// A turning picture that is not a spiral (a checker, stripes, dots...): on a circle about the
/// centre the light-dark cycles grow with the radius, and so does how often a point there goes
/// from light to dark and back.
struct RadialFigure {
    const char* where = "";    ///< "centre", "half" or "edge" (of the view's shorter half side)
    double radiusUnits = 0.0;  ///< the circle's radius, canvas units
    int cycles = 0;            ///< light-dark cycles once around it
    double hz = 0.0;           ///< cycles x turns per second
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
    /// arms x turns per second for spirals, and for a turning picture that is not a spiral the
    /// highest anywhere in the view (highestHz).
    double temporalHz = 0.0;

    /// A turning picture that is not a spiral (arms 0), as drawn: the figures on circles near
    /// the centre (a tenth of the view's shorter half side), half way and at the nearer edge,
    /// and the highest on any circle that reaches into the view (up to its corners) with its
    /// radius. `smallestScaleHighestHz`: the same highest with the spiral drawn at its smallest
    /// scale, 1.2, the most any game of the run can show (each scene start draws a new scale).
    std::vector<RadialFigure> radial;
    double highestHz = 0.0;
    double highestAtUnits = 0.0;
    double spiralScale = 0.0;
    double smallestScaleHighestHz = 0.0;
    bool turnsWithRadius() const { return !radial.empty(); }

    /// With a ViewingGeometry, at the screen's centre (small angles): the motion in degrees of
    /// visual angle per second, and the spatial frequency in cycles per degree. Spirals have no
    /// single value: they are given on a circle of `radiusDegrees` about the centre (a quarter
    /// of the screen's shorter side), where the pattern moves tangentially.
    std::optional<double> degreesPerSecond;
    std::optional<double> cyclesPerDegree;
    std::optional<double> radiusDegrees;

    /// The highest rate of any scene of the run: temporalHz, or for a turning picture that is
    /// not a spiral the highest at its smallest scale.
    double worstHz() const { return std::max(temporalHz, smallestScaleHighestHz); }
    /// Above the common guideline for flashing content (3 a second), in the worst case.
    bool aboveFlashGuideline() const { return worstHz() > kFlashGuidelineHz; }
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

/// Light-dark cycles on a circle of `radius` picture pixels about the picture's centre; beyond
/// the picture the circle sees `behind` (a turning picture's plain ground).
int cyclesOnCircle(const engine::PicturePixels& picture, double radius,
                   engine::Color behind = engine::Color::black());

/// Whether `picture` is a spiral: its light-dark cycles around the centre stay the same from
/// circle to circle (they grow with the radius for a tiled pattern).
bool isSpiralPicture(const engine::PicturePixels& picture,
                     engine::Color behind = engine::Color::black());

/// The figures for `type` at `speed` for `picture` over `behind`, drawn in tiles of `tileUnits`
/// canvas units (slides; ignored for spirals), on a canvas of `pixelsPerUnit` screen pixels
/// per canvas unit. With `geometry`, the visual-angle figures too. A turning picture that is
/// not a spiral gets its figures by radius from `drawing` (without it, its arms as counted).
StimulusFigures computeStimulusFigures(BGType type, double speed,
                                       const engine::PicturePixels& picture, engine::Color behind,
                                       engine::Vec2 tileUnits, double pixelsPerUnit,
                                       const std::optional<ViewingGeometry>& geometry,
                                       const std::optional<SpiralDrawing>& drawing = std::nullopt);

/// How `raster`'s spiral is drawn now; none when it does not turn or shows no picture.
std::optional<SpiralDrawing> spiralDrawingOf(const BackgroundRunning& raster);

/// The figures of a raster background that has started (its picture, tile and canvas as they
/// are); none if it shows no picture.
std::optional<StimulusFigures> stimulusFiguresOf(const BackgroundRunning& raster,
                                                 const std::optional<ViewingGeometry>& geometry);

/// A plainly worded note for a pattern above the flash guideline; empty otherwise.
std::string photosensitivityNote(const StimulusFigures& figures);
