/*
 * Loads pictures by resource path and remembers each answer in two maps, one for textures and one
 * for sprites built on them. A sprite request goes through the texture map, so sprites of one path
 * at different pixels-per-unit values share a texture.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

TexturePtr SpriteCache::loadTexture(std::string_view resourcePath) {
    // The map's transparent comparison finds a string_view without building a string.
    if (auto it = textures_.find(resourcePath); it != textures_.end()) return it->second;
    TexturePtr texture;
    if (auto file = Engine::current().assets().find(resourcePath, AssetKind::Sprite))
        texture = Texture::fromFile(*file);
    // Stored even when null, so a missing file is searched for once until clear().
    textures_.emplace(std::string(resourcePath), texture);
    return texture;
}

SpritePtr SpriteCache::loadSprite(std::string_view resourcePath, float pixelsPerUnit) {
    auto key = std::make_pair(std::string(resourcePath), pixelsPerUnit);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    // Without a slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole path as the
    // name.
    std::string_view name = resourcePath.substr(resourcePath.rfind('/') + 1);
    SpritePtr sprite = makeSprite(loadTexture(resourcePath), pixelsPerUnit, std::string(name));
    sprites_.emplace(std::move(key), sprite);
    return sprite;
}

std::vector<std::string> SpriteCache::missingPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, texture] : textures_)
        if (!texture) out.push_back(path);
    // A sprite misses only when its texture does, but keep the list whole either way.
    for (const auto& [key, sprite] : sprites_)
        if (!sprite) out.push_back(key.first);
    // unique drops only neighbouring duplicates, so the sort must come first; a path that failed
    // as a sprite is in both maps.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void SpriteCache::clear() {
    textures_.clear();
    sprites_.clear();
}

SpritePtr makeSprite(TexturePtr texture, float pixelsPerUnit, std::string name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.f, 0.f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    // At a raster scale of 2, a value of 100 becomes 200, so a 400 pixel wide raster is still 2
    // units wide.
    sprite->pixelsPerUnit = pixelsPerUnit * texture->rasterScale();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    return sprite;
}

SpritePtr loadSprite(std::string_view resourcePath, float pixelsPerUnit) {
    return Engine::current().render().sprites().loadSprite(resourcePath, pixelsPerUnit);
}

TexturePtr loadTexture(std::string_view resourcePath) {
    return Engine::current().render().sprites().loadTexture(resourcePath);
}

}  // namespace engine
