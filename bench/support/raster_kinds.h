#pragma once
// The six raster kinds as the drawing benchmarks measure them: the sliding kinds on a tiled
// picture, the turning kinds on the spiral.

namespace bench {

struct RasterKind {
    /// The configuration's RasterTypeID.
    int id;
    /// What the kind does, as the tables print it.
    const char* motion;
    /// The picture it moves.
    const char* picture;
};

inline constexpr RasterKind kRasterKinds[] = {
    {0, "up", "thebigsquare_blackandred"},    {1, "down", "thebigsquare_blackandred"},
    {2, "left", "thebigsquare_blackandred"},  {3, "right", "thebigsquare_blackandred"},
    {4, "spiral cw", "spiral_blackandwhite"}, {5, "spiral ccw", "spiral_blackandwhite"},
};

}  // namespace bench
