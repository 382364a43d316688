#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/render/tile_period.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine {

Vec2 Image::nativeSize(float referencePixelsPerUnit) const {
    if (!sprite || sprite->pixelsPerUnit <= 0.f) return {};
    float k = referencePixelsPerUnit / sprite->pixelsPerUnit;
    return {sprite->rect.w * k, sprite->rect.h * k};
}

Vec2 Image::tileSize() const {
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    return nativeSize(c ? c->referencePixelsPerUnit() : 100.f);
}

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
    rt->setSizeAndPosition(tileSize(), rt->anchoredPosition());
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
        Vec2 tile = nativeSize(ui.referencePixelsPerUnit);
        ctx.stats->tiles += detail::drawTiled(ctx, tex, sprite->rect, area, {area.x, area.y}, tile,
                                              m, color, subPixel);
        return;
    }
    if (preserveAspect && sprite->rect.w > 0.f && sprite->rect.h > 0.f && area.w > 0.f &&
        area.h > 0.f) {
        float aspect = sprite->rect.w / sprite->rect.h;
        if (area.w / area.h > aspect) {
            float w = area.h * aspect;
            area = {area.x + (area.w - w) * 0.5f, area.y, w, area.h};
        } else {
            float h = area.w / aspect;
            area = {area.x, area.y + (area.h - h) * 0.5f, area.w, h};
        }
    }
    detail::drawPiece(ctx, tex, sprite->rect, area, m, color, subPixel);
}

}  // namespace engine
