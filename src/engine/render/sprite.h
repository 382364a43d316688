#pragma once
// Sprites (a rectangle of a texture with a pixels-per-unit value), materials, and the cache that
// loads them from the asset root by resource path.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

/// A picture to draw: `rect` of `texture`, `pixelsPerUnit` texture pixels to one world unit, with
/// its pivot at the centre.
struct Sprite {
    TexturePtr texture;
    /// Pixels within the texture, (0, 0) at its top-left corner.
    Rect rect;
    float pixelsPerUnit = 100.f;
    std::string name;
    /// Size in world units: rect size / pixelsPerUnit.
    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<Sprite>;

/// Drawing settings shared by every renderer that uses them: a main texture seen through a UV
/// window (offset and scale in texture fractions, (0, 0) at the texture's bottom-left; outside
/// [0, 1] the texture repeats) and a tint.
struct Material {
    TexturePtr mainTexture;
    Vec2 mainTextureOffset;
    Vec2 mainTextureScale{1, 1};
    Color color;
};
using MaterialPtr = std::shared_ptr<Material>;

/// Sprites and textures by resource path, loaded through the engine's asset root (.svg, then
/// .png). Everything is cached, a missing resource as null, for the life of the engine.
class SpriteCache {
public:
    /// The texture behind `resourcePath`, or null if there is none (the answer is cached).
    TexturePtr loadTexture(std::string_view resourcePath);
    /// A sprite of the whole texture behind `resourcePath`. SVGs are decoded at twice their
    /// declared size and get twice `pixelsPerUnit`, so world sizes stay "declared px / ppu".
    /// Cached per path and pixels-per-unit value; null if there is no such picture.
    SpritePtr loadSprite(std::string_view resourcePath, float pixelsPerUnit = 100.f);
    /// Resource paths asked for (as a texture or a sprite) that found no picture, sorted.
    std::vector<std::string> missingPaths() const;
    /// Forgets everything (textures still in use live on with their users).
    void clear();
    size_t textureCount() const { return textures_.size(); }

private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::pair<std::string, float>, SpritePtr> sprites_;
};

/// A sprite of the whole picture behind `resourcePath` (see SpriteCache::loadSprite), through
/// Engine::current().render().sprites().
SpritePtr loadSprite(std::string_view resourcePath, float pixelsPerUnit = 100.f);
/// The texture behind `resourcePath`, through Engine::current().render().sprites().
TexturePtr loadTexture(std::string_view resourcePath);
/// A sprite showing all of `texture` (null for a null texture); ppu is scaled like loadSprite's.
SpritePtr makeSprite(TexturePtr texture, float pixelsPerUnit = 100.f, std::string name = {});

}  // namespace engine
