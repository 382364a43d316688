#pragma once
// A UI picture: a sprite stretched over its rectangle or tiled across it, or a plain colour.

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Scene data of Image: what a copy of it keeps (see engine::Component).
struct ImageData {
    enum class Type {
        /// The sprite stretched over the rectangle (or fitted, with preserveAspect).
        Simple,
        /// The sprite repeated from the rectangle's lower-left corner in its own space (so a
        /// rectangle turned 180 degrees about z starts at its top right on screen, one mirrored
        /// about y at its bottom right), in tiles of tileSize(); cut at the far edges. Only the
        /// tiles on screen are drawn, so a rectangle many screens wide costs what a screen costs.
        Tiled
    };
    SpritePtr sprite;
    Color color;
    Type type = Type::Simple;
    /// Simple images: fit the sprite inside the rectangle keeping its proportions, centred.
    bool preserveAspect = false;
    /// Drawn at its exact place and angle in every pose, with filtered sampling, so that it
    /// moves by fractions of a pixel (pictures that move all the time, such as the raster).
    /// Off, upright pictures are placed on whole pixels and stay crisp.
    bool subPixel = false;
};

/// Draws `sprite` in its object's RectTransform, tinted by `color`; without a sprite it fills
/// the rectangle with `color`.
class Image : public ComponentWith<ImageData, Graphic> {
public:
    /// Resizes the rectangle to the sprite's native size: sprite pixels x the canvas's
    /// referencePixelsPerUnit / the sprite's pixelsPerUnit. Nothing without a sprite.
    void setNativeSize();
    /// The tile size in canvas units (the native size of the sprite); zero without a sprite.
    Vec2 tileSize() const;
    /// The period, in canvas units, at which a subPixel tiled image's tiles are laid when drawn
    /// upright on the screen: the tile rounded to whole screen pixels (laidTilePeriod). A
    /// picture moved by whole tiles moves by this, or its pattern jumps. tileSize() otherwise.
    Vec2 laidTileSize() const;

    void draw(detail::UiDrawContext& ctx, const detail::UiFrame& frame) override;
    bool coversView(detail::UiDrawContext& ctx, const detail::UiFrame& frame) override;
    bool fillsView(detail::UiDrawContext& ctx, const detail::UiFrame& frame,
                   uint8_t rgba[4]) override;
    bool blendsOverView(detail::UiDrawContext& ctx, const detail::UiFrame& frame) override;

private:
    // The part of `area` the picture is drawn on (preserveAspect).
    Rect kept(Rect area) const;
    Vec2 nativeSize(float referencePixelsPerUnit) const;
};

}  // namespace engine
