#include "frame/stimulus_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

// Luminance in [0, 1] (Rec. 709 weights) of the picture over `behind`.
std::vector<float> luminance(const engine::PicturePixels& p, engine::Color behind) {
    const float back = 0.2126f * behind.r + 0.7152f * behind.g + 0.0722f * behind.b;
    std::vector<float> out(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* c = &p.rgba[i * 4];
        const float a = c[3] / 255.f;
        out[i] = (0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]) / 255.f * a + back * (1.f - a);
    }
    return out;
}

// A shift counts as a period when the shifted picture differs from itself by less than this
// share of the largest difference (what is left comes from anti-aliased edges).
constexpr double kMatch = 0.15;
// Rows (columns) compared per shift: enough for any pattern, cheap for large pictures.
constexpr int kLines = 96;
// Circles the arms are counted on, as shares of the picture's half side.
constexpr double kArmRadii[] = {0.35, 0.5, 0.65, 0.8};
constexpr int kArmSamples = 1440;

bool isSpiral(BGType t) {
    return t == BGType::Forward || t == BGType::Reverse;
}

}  // namespace

double measurePicturePeriod(const engine::PicturePixels& picture, bool alongX,
                            engine::Color behind) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || picture.rgba.size() < static_cast<size_t>(w) * h * 4) return 0.0;
    const std::vector<float> lum = luminance(picture, behind);
    const int length = alongX ? w : h, across = alongX ? h : w;
    auto at = [&](int along, int line) {
        return alongX ? lum[static_cast<size_t>(line) * w + along]
                      : lum[static_cast<size_t>(along) * w + line];
    };
    const int step = std::max(1, across / kLines);
    double mean = 0.0;
    int n = 0;
    for (int line = 0; line < across; line += step)
        for (int a = 0; a < length; ++a, ++n) mean += at(a, line);
    mean /= n;
    double contrast = 0.0;
    for (int line = 0; line < across; line += step)
        for (int a = 0; a < length; ++a) contrast += std::fabs(at(a, line) - mean);
    // A plain picture has no period shorter than itself.
    if (contrast / n < 1e-3) return length;

    std::vector<double> diff(static_cast<size_t>(length) + 1, 0.0);
    for (int p = 1; p < length; ++p) {
        double d = 0.0;
        for (int line = 0; line < across; line += step)
            for (int a = 0; a < length; ++a)
                d += std::fabs(at(a, line) - at((a + p) % length, line));
        diff[static_cast<size_t>(p)] = d / n;
    }
    // A shift of the whole length maps the picture onto itself.
    diff[static_cast<size_t>(length)] = 0.0;
    // Small shifts match too (neighbouring pixels are alike): a period is a shift at which the
    // difference, having risen towards its largest, comes back down.
    const double largest = *std::max_element(diff.begin(), diff.end());
    // Alike at every shift: the picture does not change along this axis.
    if (largest < 0.02 * contrast / n) return 0.0;
    bool risen = false;
    for (int p = 1; p < length; ++p) {
        const double d = diff[static_cast<size_t>(p)];
        if (d > 0.5 * largest) risen = true;
        if (!risen || d >= kMatch * largest) continue;
        if (d > diff[static_cast<size_t>(p) - 1] || d > diff[static_cast<size_t>(p) + 1]) continue;
        // A seamless tile holds a whole number of periods.
        const double periods = std::max(1.0, std::round(static_cast<double>(length) / p));
        return length / periods;
    }
    return length;
}

int countSpiralArms(const engine::PicturePixels& picture, engine::Color behind) {
    const int w = picture.width, h = picture.height;
    if (w <= 2 || h <= 2 || picture.rgba.size() < static_cast<size_t>(w) * h * 4) return 0;
    const std::vector<float> lum = luminance(picture, behind);
    const double cx = w * 0.5, cy = h * 0.5, half = std::min(w, h) * 0.5;
    std::vector<int> counts;
    std::vector<float> ring(kArmSamples);
    for (const double share : kArmRadii) {
        const double r = share * half;
        float lo = 1.f, hi = 0.f;
        for (int i = 0; i < kArmSamples; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kArmSamples;
            const int x = std::clamp(static_cast<int>(cx + r * std::cos(a)), 0, w - 1);
            const int y = std::clamp(static_cast<int>(cy + r * std::sin(a)), 0, h - 1);
            ring[static_cast<size_t>(i)] = lum[static_cast<size_t>(y) * w + x];
            lo = std::min(lo, ring[static_cast<size_t>(i)]);
            hi = std::max(hi, ring[static_cast<size_t>(i)]);
        }
        if (hi - lo < 0.05f) {
            counts.push_back(0);
            continue;
        }
        // Light and dark with a margin either side of the middle, so that edges count once.
        const float mid = (lo + hi) * 0.5f, margin = (hi - lo) * 0.2f;
        int state = 0, changes = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < kArmSamples; ++i) {
                const float v = ring[static_cast<size_t>(i)];
                const int s = v > mid + margin ? 1 : v < mid - margin ? -1 : 0;
                if (s == 0 || s == state) continue;
                // The first pass only finds where the circle starts; the second counts.
                if (pass == 1 && state != 0) ++changes;
                state = s;
            }
        counts.push_back(changes / 2);
    }
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2];
}

namespace {

// Light-dark cycles on a circle of `radius` pixels about the centre of the picture whose
// luminance is `lum`; `back` beyond its edges.
int cyclesOn(const std::vector<float>& lum, int w, int h, double radius, float back) {
    const double cx = w * 0.5, cy = h * 0.5;
    const int samples = kArmSamples;
    // Between pixel centres, as the drawn picture is sampled: a circle that runs along an edge
    // sees the edge's smooth ramp, not the steps of its pixels.
    auto at = [&](double x, double y) -> float {
        if (x < 0.0 || y < 0.0 || x >= w || y >= h) return back;
        x -= 0.5;
        y -= 0.5;
        const int i = std::clamp(static_cast<int>(std::floor(x)), 0, w - 2),
                  j = std::clamp(static_cast<int>(std::floor(y)), 0, h - 2);
        const float fx = static_cast<float>(std::clamp(x - i, 0.0, 1.0)),
                    fy = static_cast<float>(std::clamp(y - j, 0.0, 1.0));
        auto p = [&](int a, int b) { return lum[static_cast<size_t>(b) * w + a]; };
        return (p(i, j) * (1 - fx) + p(i + 1, j) * fx) * (1 - fy) +
               (p(i, j + 1) * (1 - fx) + p(i + 1, j + 1) * fx) * fy;
    };
    std::vector<float> ring(static_cast<size_t>(samples));
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < samples; ++i) {
        const double a = 2.0 * std::numbers::pi * i / samples;
        const float v = at(cx + radius * std::cos(a), cy + radius * std::sin(a));
        ring[static_cast<size_t>(i)] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (hi - lo < 0.05f) return 0;
    // Light and dark with a margin either side of the middle, so that edges count once; and a
    // light or dark stretch counts only when it is at least half a pixel of the picture long
    // (shorter ones are a circle grazing an edge, which nothing on the screen shows).
    const float mid = (lo + hi) * 0.5f, margin = (hi - lo) * 0.2f;
    const int minRun = std::max(
        1, static_cast<int>(std::ceil(0.5 * samples / (2.0 * std::numbers::pi * std::max(radius, 0.5)))));
    int state = 0, changes = 0, pending = 0, run = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const float v : ring) {
            const int st = v > mid + margin ? 1 : v < mid - margin ? -1 : 0;
            if (st == 0) continue;
            if (st == state) {
                pending = 0;
                run = 0;
                continue;
            }
            if (st != pending) {
                pending = st;
                run = 0;
            }
            if (++run < minRun) continue;
            if (pass == 1 && state != 0) ++changes;
            state = st;
            pending = 0;
            run = 0;
        }
    return changes / 2;
}

float luminanceOf(engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Circles, as shares of the picture's half side, near its centre and near its edge: a tiled
// pattern has more than twice the cycles on the outer ones, a spiral about as many.
constexpr double kInnerRadii[] = {0.3, 0.35, 0.4};
constexpr double kOuterRadii[] = {0.75, 0.8, 0.85};

}  // namespace

int cyclesOnCircle(const engine::PicturePixels& picture, double radius, engine::Color behind) {
    const int w = picture.width, h = picture.height;
    if (w <= 2 || h <= 2 || picture.rgba.size() < static_cast<size_t>(w) * h * 4) return 0;
    return cyclesOn(luminance(picture, behind), w, h, radius, luminanceOf(behind));
}

bool isSpiralPicture(const engine::PicturePixels& picture, engine::Color behind) {
    const int w = picture.width, h = picture.height;
    if (w <= 2 || h <= 2 || picture.rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    const std::vector<float> lum = luminance(picture, behind);
    const double half = std::min(w, h) * 0.5;
    // The middle count of each group: a stray edge on one circle does not decide.
    auto median = [&](const double(&shares)[3]) {
        int n[3];
        for (int i = 0; i < 3; ++i) n[i] = cyclesOn(lum, w, h, shares[i] * half, luminanceOf(behind));
        std::sort(n, n + 3);
        return n[1];
    };
    const int inner = median(kInnerRadii), outer = median(kOuterRadii);
    return outer > 0 && 2 * outer <= 3 * inner;
}

namespace {

// The figures by radius of a turning picture that is not a spiral, as `drawing` shows it.
void radialFigures(StimulusFigures& f, const engine::PicturePixels& picture, engine::Color behind,
                   const SpiralDrawing& drawing) {
    const int w = picture.width, h = picture.height;
    if (w <= 2 || h <= 2 || !(drawing.pictureUnits > 0.0)) return;
    const std::vector<float> lum = luminance(picture, behind);
    const float back = luminanceOf(behind);
    const double pixelsPerUnit = std::max(w, h) / drawing.pictureUnits;
    const double turns = std::fabs(f.speed) / 360.0;
    const double hx = drawing.viewUnits.x * 0.5, hy = drawing.viewUnits.y * 0.5;
    const double shorter = std::min(hx, hy), corner = std::hypot(hx, hy);
    if (!(shorter > 0.0)) return;
    auto cyclesAt = [&](double radiusUnits, double scaleShare) {
        return cyclesOn(lum, w, h, radiusUnits * pixelsPerUnit * scaleShare, back);
    };
    f.spiralScale = drawing.scale;
    for (const auto& [where, share] :
         {std::pair{"centre", 0.1}, std::pair{"half", 0.5}, std::pair{"edge", 1.0}}) {
        RadialFigure r;
        r.where = where;
        r.radiusUnits = share * shorter;
        r.cycles = cyclesAt(r.radiusUnits, 1.0);
        r.hz = r.cycles * turns;
        f.radial.push_back(r);
    }
    // Every circle that reaches into the view, out to its corners; at the smallest scale the
    // same view radius sees more of the picture's pattern.
    constexpr int kSteps = 96;
    const double smallest = drawing.scale > 0.0 ? drawing.scale / 1.2 : 1.0;
    for (int i = 1; i <= kSteps; ++i) {
        const double r = corner * i / kSteps;
        const double hz = cyclesAt(r, 1.0) * turns;
        if (hz > f.highestHz) {
            f.highestHz = hz;
            f.highestAtUnits = r;
        }
        f.smallestScaleHighestHz = std::max(f.smallestScaleHighestHz, cyclesAt(r, smallest) * turns);
    }
    f.temporalHz = f.highestHz;
}

}  // namespace

std::optional<SpiralDrawing> spiralDrawingOf(const BackgroundRunning& raster) {
    if (!isSpiral(raster.gType)) return std::nullopt;
    const engine::Image* spiral = raster.img_Spiral.get();
    if (!spiral || !spiral->sprite) return std::nullopt;
    const auto* rect = spiral->getComponent<engine::RectTransform>();
    const auto* canvas = spiral->gameObject().getComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    const engine::Vec2 box = rect->size();
    const float pw = spiral->sprite->rect.w, ph = spiral->sprite->rect.h;
    if (!(pw > 0.f && ph > 0.f)) return std::nullopt;
    // Fitted into its rectangle keeping its proportions (or stretched), then scaled.
    const double fit = spiral->preserveAspect ? std::min(box.x / pw, box.y / ph) : box.x / pw;
    const double scale = spiral->transform().localScale().x;
    SpiralDrawing d;
    d.scale = scale;
    d.pictureUnits = std::max(pw, ph) * fit * scale;
    d.viewUnits = canvas->size();
    return d;
}

StimulusFigures computeStimulusFigures(BGType type, double speed,
                                       const engine::PicturePixels& picture, engine::Color behind,
                                       engine::Vec2 tileUnits, double pixelsPerUnit,
                                       const std::optional<ViewingGeometry>& geometry,
                                       const std::optional<SpiralDrawing>& drawing) {
    StimulusFigures f;
    f.type = type;
    f.speed = speed;
    const bool spiral = isSpiral(type);
    const bool horizontal = type == BGType::Left || type == BGType::Right;
    if (spiral && drawing && !isSpiralPicture(picture, behind)) {
        radialFigures(f, picture, behind, *drawing);
    } else if (spiral) {
        f.arms = countSpiralArms(picture, behind);
        f.temporalHz = f.arms * std::fabs(speed) / 360.0;
    } else if (type != BGType::None) {
        const double periodPx = measurePicturePeriod(picture, horizontal, behind);
        const int length = horizontal ? picture.width : picture.height;
        const double tile = horizontal ? tileUnits.x : tileUnits.y;
        f.periodUnits = length > 0 ? periodPx * tile / length : 0.0;
        f.temporalHz = f.periodUnits > 0.0 ? std::fabs(speed) / f.periodUnits : 0.0;
    }
    if (!geometry || geometry->ppi <= 0.0 || geometry->distanceCm <= 0.0 || type == BGType::None)
        return f;
    // Degrees of visual angle per screen pixel at the centre of the screen.
    const double degreesPerPixel =
        2.54 / geometry->ppi * (180.0 / std::numbers::pi) / geometry->distanceCm;
    if (spiral) {
        const double radius =
            0.25 * std::min(geometry->screenWidth, geometry->screenHeight) * degreesPerPixel;
        f.radiusDegrees = radius;
        f.degreesPerSecond = std::fabs(speed) * std::numbers::pi / 180.0 * radius;
        if (f.arms > 0 && radius > 0.0)
            f.cyclesPerDegree = f.arms / (2.0 * std::numbers::pi * radius);
    } else {
        const double perUnit = pixelsPerUnit * degreesPerPixel;
        f.degreesPerSecond = std::fabs(speed) * perUnit;
        if (f.periodUnits > 0.0) f.cyclesPerDegree = 1.0 / (f.periodUnits * perUnit);
    }
    return f;
}

std::optional<StimulusFigures> stimulusFiguresOf(const BackgroundRunning& raster,
                                                 const std::optional<ViewingGeometry>& geometry) {
    const engine::Image* image =
        isSpiral(raster.gType) ? raster.img_Spiral.get() : raster.img_BG.get();
    if (!image || !image->sprite || !image->sprite->texture) return std::nullopt;
    const std::optional<engine::PicturePixels> pixels =
        engine::readPicturePixels(*image->sprite->texture);
    if (!pixels) return std::nullopt;
    const auto* canvas = image->gameObject().getComponentInParent<engine::Canvas>();
    const double pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0;
    // A spiral turns over its plain ground; a sliding picture covers the view.
    const engine::Image* ground = raster.img_BG.get();
    const engine::Color behind =
        isSpiral(raster.gType) && ground ? ground->color : engine::Color::black();
    return computeStimulusFigures(raster.gType, raster.BGSpeed, *pixels, behind, image->tileSize(),
                                  pixelsPerUnit, geometry, spiralDrawingOf(raster));
}

std::string photosensitivityNote(const StimulusFigures& figures) {
    if (!figures.aboveFlashGuideline()) return {};
    char rate[320];
    if (figures.turnsWithRadius())
        std::snprintf(rate, sizeof rate,
                      "The pattern turns, and the farther a point of the screen is from the "
                      "centre the more often it goes from light to dark and back: up to %.1f "
                      "times a second (%.0f canvas units out; %.1f at the spiral's smallest "
                      "size, which a game may draw). ",
                      figures.highestHz, figures.highestAtUnits, figures.smallestScaleHighestHz);
    else
        std::snprintf(rate, sizeof rate,
                      "Every point of the screen goes from light to dark and back %.1f times a "
                      "second. ",
                      figures.temporalHz);
    return std::string(rate) +
           "The common guideline for flashing content is at most 3 flashes a second. "
           "Drifting patterns are commonly held to a more lenient standard, but a "
           "full-screen, high-contrast pattern at this rate should be a conscious choice "
           "(a lower RasterSpeed, or a picture with a longer period, lowers it).";
}
