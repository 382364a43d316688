#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/draw.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/texture_native.h"

namespace engine {

void SpriteRenderer::setSortingLayerName(std::string name) {
    layerName_ = std::move(name);
    // The list's version starts at 1, so 0 makes the next sortingLayerID() look the new name up.
    layerVersion_ = 0;
}

int SpriteRenderer::sortingLayerID() const {
    if (layerVersion_ != SortingLayers::version()) {
        layerId_ = SortingLayers::id(layerName_);
        layerVersion_ = SortingLayers::version();
    }
    return layerId_;
}

Vec2 SpriteRenderer::localSize() const {
    if (sprite) return sprite->worldSize();
    if (material && material->mainTexture) {
        const Texture& t = *material->mainTexture;
        float ppu = 100.f * t.rasterScale();
        // A negative scale only mirrors the window, so its size counts without the sign.
        return {static_cast<float>(t.width()) * std::fabs(material->mainTextureScale.x) / ppu,
                static_cast<float>(t.height()) * std::fabs(material->mainTextureScale.y) / ppu};
    }
    return fillSize;
}

Rect SpriteRenderer::bounds() const {
    const Affine& m = transform().worldMatrix();
    Vec2 half = localSize() * 0.5f;
    float x0 = m.t.x, x1 = m.t.x, y0 = m.t.y, y1 = m.t.y;
    if (half.x > 0.f && half.y > 0.f) {
        // Under rotation any corner may be the outermost, so all four are mapped. A 2 x 2 square
        // turned by 45 degrees gets a box about 2.83 wide.
        const float sx[4] = {-half.x, half.x, half.x, -half.x},
                    sy[4] = {-half.y, -half.y, half.y, half.y};
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            Vec3 p = m.apply({sx[i], sy[i], 0.f});
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::onEnable() {
    // The flag keeps repeated calls from registering the component twice, and onDisable() from
    // removing one that was never added.
    if (registered_) return;
    Engine::current().render().addSpriteRenderer(*this);
    registered_ = true;
}

void SpriteRenderer::onDisable() {
    if (!registered_) return;
    Engine::current().render().removeSpriteRenderer(*this);
    registered_ = false;
}

bool SpriteRenderer::draw(detail::DrawContext& ctx, const detail::Affine2& view) const {
    Vec2 size = localSize();
    if (size.x <= 0.f || size.y <= 0.f) return false;
    detail::Affine2 m = view * detail::Affine2::from(transform().worldMatrix()) *
                        detail::Affine2::scale(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f);
    Rect quad{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    if (material && material->mainTexture) {
        const Texture& tex = *material->mainTexture;
        if (lastMaterialTexture_.lock() != material->mainTexture) {
            // The material shows another picture now (a new skin): the one it showed goes at
            // once, unless something has drawn it in this frame, rather than after seconds
            // idle, so that the two are not held together.
            if (TexturePtr old = lastMaterialTexture_.lock()) old->native().dropUnless(ctx.frame);
            lastMaterialTexture_ = material->mainTexture;
        }
        Color c{color.r * material->color.r, color.g * material->color.g,
                color.b * material->color.b, color.a * material->color.a};
        Vec2 offset = material->mainTextureOffset, scale = material->mainTextureScale;
        // A negative scale runs the window backwards: the same window, mirrored.
        if (scale.x < 0.f) {
            offset.x += scale.x;
            scale.x = -scale.x;
            m = m * detail::Affine2::scale(-1.f, 1.f);
        }
        if (scale.y < 0.f) {
            offset.y += scale.y;
            scale.y = -scale.y;
            m = m * detail::Affine2::scale(1.f, -1.f);
        }
        if (scale.x <= 1e-6f || scale.y <= 1e-6f) return false;
        // The whole texture is one tile of size quad / window; the window's offset moves the grid.
        Vec2 tile{size.x / scale.x, size.y / scale.y};
        Vec2 origin{quad.x - offset.x * tile.x, quad.y - offset.y * tile.y};
        Rect all{0.f, 0.f, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
        return detail::drawTiled(ctx, tex, all, quad, origin, tile, m, c) > 0;
    }
    if (!sprite) {
        // A plain fill (ground reaching past the edge of the view, for instance): no picture
        // copy, however large it is drawn.
        const Color tint = material ? material->color : Color{};
        detail::fillRect(ctx, quad, m,
                         {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a});
        return true;
    }
    if (!sprite->texture) return false;
    return detail::drawPiece(ctx, *sprite->texture, sprite->rect, quad, m, color);
}

}  // namespace engine
