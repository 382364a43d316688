#pragma once
// Where a sliding raster wraps around. Its offset jumps back once it has moved the reference
// distance (20 x its reference height or width); the jump is invisible only when it is a whole
// number of the periods at which the tiles are drawn, and when the part of the frame's step
// beyond the limit is kept.

class BackgroundRunning;

/// The wrap distance of `raster`'s motion in force, canvas units: the whole number of drawn tile
/// periods (engine::Image::laidTileSize along the motion) that fits in 20 x `height` (sliding up
/// or down) or 20 x `widht` (left or right), at least one; the reference distance itself when no
/// picture is shown. 0 for the turning kinds and None.
float RasterWrapDistance(const BackgroundRunning& raster);

/// An offset that grows (`offset` >= 0) brought back by whole `distance`s below `distance`,
/// keeping what it moved beyond: the pattern goes on from where it was. A `distance` not above 0
/// gives 0.
float RasterWrapped(float offset, float distance);
