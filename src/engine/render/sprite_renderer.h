#pragma once
// Draws a sprite (or a material's texture) at its object's transform in the world.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

namespace detail {
struct DrawContext;
struct Affine2;
}  // namespace detail

/// Scene data of SpriteRenderer: what a copy of it keeps (see engine::Component).
struct SpriteRendererData {
    SpritePtr sprite;
    /// Tint (multiplied with the material's colour).
    Color color;
    /// Mirrors the picture left-right / top-bottom about its centre.
    bool flipX = false, flipY = false;
    /// When set and it has a main texture: that texture is drawn through the material's UV
    /// window (offset, scale) at the sprite's world size (a strip of three cells shows one with
    /// scale (1/3, 1) and offset (k/3, 0)). Without a sprite the size is the window's share of
    /// the texture at 100 declared pixels per unit.
    MaterialPtr material;
    /// With neither a sprite nor a material texture: a plain rectangle of this size (world
    /// units, centred) in `color` x the material's colour. Zero draws nothing.
    Vec2 fillSize;
    /// Order within the sorting layer (lower first).
    int sortingOrder = 0;
    // Written through the component's setters (the fields ending in _).
    std::string layerName_ = "Default";
};

/// A world picture with its pivot at the centre, drawn through the main camera by sorting layer
/// order, then sortingOrder, then scene order. The renderer's enabled flag is the component's.
class SpriteRenderer : public ComponentWith<SpriteRendererData> {
public:
    SpriteRenderer() = default;

    const std::string& sortingLayerName() const { return layerName_; }
    void setSortingLayerName(std::string name);
    /// The layer's id (0, "Default", for an unknown name).
    int sortingLayerID() const;

    /// Size in world units before the transform.
    Vec2 localSize() const;
    /// World axis-aligned bounding box of the picture (an empty box at the position if it has
    /// nothing to draw).
    Rect bounds() const;

    void onEnable() override;
    void onDisable() override;

    /// Engine internals: draws through `view` (world to target pixels); false if nothing drawn.
    bool draw(detail::DrawContext& ctx, const detail::Affine2& view) const;

private:
    mutable int layerId_ = 0;
    mutable uint32_t layerVersion_ = 0;
    // The material's texture drawn last, to notice when a material switches pictures.
    mutable std::weak_ptr<Texture> lastMaterialTexture_;
    bool registered_ = false;
};

}  // namespace engine
