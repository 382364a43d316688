#pragma once
// The engine's renderer: draws a frame (world sprites through the main camera, then the UI
// canvases) into the attached render target. It holds the sprite cache and the fonts, and the
// lists of drawables, which register themselves while they are active and enabled.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/native_runtime.h"
#include "engine/render/sprite.h"

namespace engine {

class Engine;
class Scene;
class RenderTarget;
class Component;
class SpriteRenderer;
class ParticleBurst;
class Camera;
class Canvas;

namespace detail {
class FontCache;
struct DrawContext;
}  // namespace detail

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Draws one frame into the attached target and presents it. The frame is cleared to
    /// Camera::main()'s background colour; then every active Canvas of negative sortingOrder
    /// (backdrops such as the raster background), then the world (every active, enabled
    /// SpriteRenderer and particle burst, by sorting layer order, then sortingOrder, then scene
    /// order) through the main camera, then every other active Canvas. Canvases draw by
    /// sortingOrder (lower first; ties in scene order). Without a camera the frame is cleared to
    /// transparent and only the canvases are drawn. Nothing happens without a target. The
    /// drawing follows the engine's screen size; a target of another size is scaled to it.
    void render();
    /// The target to draw into (not owned; null for none). A target that is destroyed while
    /// attached detaches itself.
    void attachTarget(RenderTarget* target);
    RenderTarget* target() const { return target_; }

    /// What the last render() drew, for tests and benchmarks.
    struct Stats {
        /// Sprite renderers and particles drawn.
        int sprites = 0;
        /// Pieces of tiled images drawn.
        int tiles = 0;
        /// Text widgets drawn.
        int texts = 0;
        /// Text widgets whose picture had to be made again (new text, size or wrap width).
        int textsRasterised = 0;
        /// Images drawn (tiled or not; plain colour rectangles included).
        int images = 0;
    };
    Stats lastFrameStats() const { return stats_; }

    /// Sprites and textures by resource path.
    SpriteCache& sprites() { return sprites_; }
    /// What of SDL the process has used so far (rendering-off runs use none of it).
    static detail::NativeUse nativeUse() { return detail::nativeUse(); }

    /// The main camera (see Camera::main).
    Camera* mainCamera();

    // Used by the components that draw, while they are active and enabled.
    void addSpriteRenderer(SpriteRenderer& r);
    void removeSpriteRenderer(SpriteRenderer& r);
    void addParticleBurst(ParticleBurst& p);
    void removeParticleBurst(ParticleBurst& p);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

    /// Engine internals: the UI font per pixel size, and the picture of particles without one.
    detail::FontCache& fonts();
    const SpritePtr& defaultParticleSprite();

private:
    struct Entry {
        Component* component;
        uint32_t sceneOrder;
    };
    struct WorldItem {
        int layer;
        int order;
        uint32_t sceneOrder;
        Component* component;
        bool particles;
    };
    void add(std::vector<Entry>& list, Component& c);
    void remove(std::vector<Entry>& list, Component& c);
    void refreshSceneOrder();
    void drawWorld(detail::DrawContext& ctx, Camera& camera);

    Engine& engine_;
    RenderTarget* target_ = nullptr;
    SpriteCache sprites_;
    std::unique_ptr<detail::FontCache> fonts_;
    SpritePtr particleSprite_;
    Stats stats_;

    std::vector<Entry> spriteRenderers_;
    std::vector<Entry> particles_;
    std::vector<Entry> cameras_;
    std::vector<Entry> canvases_;
    // Where each registered component stands in its list, so that removing one is cheap.
    std::unordered_map<const Component*, size_t> slots_;
    uint64_t frames_ = 0;
    std::vector<Scene*> lastScenes_;     // the scenes loaded when the order was last worked out
    std::vector<Scene*> scenesScratch_;  // the scenes loaded now (storage kept between frames)
    bool scenesChanged_ = false;         // since the last frame
    bool orderDirty_ = true;
    uint32_t nextOrder_ = 0;  // registration order until the scene order is known

    // Scratch space kept between frames, so that steady frames allocate nothing.
    std::vector<WorldItem> worldItems_;
    std::vector<Entry> canvasItems_;
    std::vector<std::pair<Component*, uint32_t*>> lookup_;
};

}  // namespace engine
