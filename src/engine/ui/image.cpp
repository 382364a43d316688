/*
 * Draws a picture widget and answers, before drawing, how much of the view it would write. draw()
 * and the view tests build the same rectangle and canvas-to-target matrix, so they must be changed
 * together: the canvas drawer relies on the tests' answers to leave widgets out or to merge a fill
 * with the picture above it. Without a texture the widget is a plain fill, a Tiled image repeats
 * over the full rectangle, and anything else is one piece fitted by kept().
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/tile_period.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine {

// A 64 pixel wide sprite at 50 pixels per unit, with a reference of 100, is 64 x 100 / 50 = 128
// canvas units wide. The zero size for a non-positive pixelsPerUnit keeps the division defined.
Vec2 Image::nativeSize(float referencePixelsPerUnit) const {
    if (!sprite || sprite->pixelsPerUnit <= 0.f) return {};
    float k = referencePixelsPerUnit / sprite->pixelsPerUnit;
    return {sprite->rect.w * k, sprite->rect.h * k};
}

Vec2 Image::tileSize() const {
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    return nativeSize(c ? c->referencePixelsPerUnit() : 100.f);
}

// The fallbacks outside a canvas, scale 1 here and reference 100 in tileSize(), equal those of a
// canvas without a scaler.
Vec2 Image::laidTileSize() const {
    const Vec2 tile = tileSize();
    if (!subPixel || type != Type::Tiled) return tile;
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    const float k = c ? c->scaleFactor() : 1.f;
    return {laidTilePeriod(tile.x, k), laidTilePeriod(tile.y, k)};
}

void Image::setNativeSize() {
    auto* rt = getComponent<RectTransform>();
    if (!rt || !sprite) return;
    // Passing the current anchored position back keeps the pivot in place while both offsets are
    // rewritten for the new size.
    rt->setSizeAndPosition(tileSize(), rt->anchoredPosition());
}

Rect Image::kept(Rect area) const {
    if (preserveAspect && sprite && sprite->rect.w > 0.f && sprite->rect.h > 0.f && area.w > 0.f &&
        area.h > 0.f) {
        float aspect = sprite->rect.w / sprite->rect.h;
        // A 200 x 100 sprite (aspect 2) in a 300 x 100 area is limited by height: it gets width
        // 200, moved right by 50. In a 200 x 200 area it is limited by width: height 100, moved up
        // by 50.
        if (area.w / area.h > aspect) {
            float w = area.h * aspect;
            return {area.x + (area.w - w) * 0.5f, area.y, w, area.h};
        }
        float h = area.w / aspect;
        return {area.x, area.y + (area.h - h) * 0.5f, area.w, h};
    }
    return area;
}

bool Image::coversView(detail::UiDrawContext& ui, const detail::UiFrame& frame) {
    detail::DrawContext& ctx = ui.base;
    const Rect area = frame.localRect();
    const detail::Affine2 m = ui.canvasToTarget * detail::Affine2::from(frame.matrix);
    if (!sprite || !sprite->texture) return detail::fillCovers(ctx, area, m, color);
    const Texture& tex = *sprite->texture;
    if (type == Type::Tiled)
        return detail::tiledCovers(ctx, tex, sprite->rect, area,
                                   nativeSize(ui.referencePixelsPerUnit), m, color, subPixel);
    // Testing the fitted rectangle matters: the bars preserveAspect leaves at the sides are not
    // drawn, so they must not count as covered.
    return detail::pieceCovers(ctx, tex, sprite->rect, kept(area), m, color, subPixel);
}

bool Image::fillsView(detail::UiDrawContext& ui, const detail::UiFrame& frame, uint8_t rgba[4]) {
    if (sprite && sprite->texture) return false;
    if (!detail::fillCovers(ui.base, frame.localRect(),
                            ui.canvasToTarget * detail::Affine2::from(frame.matrix), color))
        return false;
    // Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(clampf(v, 0.f, 1.f) * 255.f));
    };
    rgba[0] = byte(color.r);
    rgba[1] = byte(color.g);
    rgba[2] = byte(color.b);
    rgba[3] = byte(color.a);
    return true;
}

bool Image::blendsOverView(detail::UiDrawContext& ui, const detail::UiFrame& frame) {
    if (!sprite || !sprite->texture || type == Type::Tiled) return false;
    return detail::pieceWritesView(ui.base, *sprite->texture, sprite->rect, kept(frame.localRect()),
                                   ui.canvasToTarget * detail::Affine2::from(frame.matrix), color,
                                   subPixel);
}

void Image::draw(detail::UiDrawContext& ui, const detail::UiFrame& frame) {
    detail::DrawContext& ctx = ui.base;
    Rect area = frame.localRect();
    detail::Affine2 m = ui.canvasToTarget * detail::Affine2::from(frame.matrix);
    ++ctx.stats->images;
    if (!sprite || !sprite->texture) {
        detail::fillRect(ctx, area, m, color);
        return;
    }
    const Texture& tex = *sprite->texture;
    if (type == Type::Tiled) {
        // The canvas's reference value is already in the context, so no search through the parents
        // is needed as in tileSize().
        Vec2 tile = nativeSize(ui.referencePixelsPerUnit);
        ctx.stats->tiles += detail::drawTiled(ctx, tex, sprite->rect, area, {area.x, area.y}, tile,
                                              m, color, subPixel);
        return;
    }
    detail::drawPiece(ctx, tex, sprite->rect, kept(area), m, color, subPixel);
}

}  // namespace engine
