#pragma once
// Where the tiles of an upright tiled picture drawn at its exact place are laid: a whole number
// of target pixels apart, the tile's size rounded, so that each row of the target walks its
// resized copy a texel a pixel. Whoever moves such a picture by whole periods (a raster that
// wraps around) moves it by this period, not by the tile's size, or the pattern jumps.

#include <cmath>

namespace engine {

/// The period, in local units, at which tiles `tileUnits` long are laid on a target of
/// `pixelsPerUnit` pixels per local unit along that axis: the tile rounded to whole pixels
/// (the tile itself when either is not above 0, or the tile is under half a pixel).
inline float laidTilePeriod(float tileUnits, float pixelsPerUnit) {
    if (!(tileUnits > 0.f) || !(pixelsPerUnit > 0.f)) return tileUnits;
    const float pixels = std::round(tileUnits * pixelsPerUnit);
    return pixels >= 1.f ? pixels / pixelsPerUnit : tileUnits;
}

}  // namespace engine
