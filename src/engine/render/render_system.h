#pragma once
// The engine's renderer: draws a frame (world sprites through the main camera, then the UI
// canvases) into the attached render target. It holds the sprite cache and the fonts, and the
// lists of drawables, which register themselves while they are active and enabled.

#include <cstdint>
#include <memory>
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

    /// The main camera (see Camera::main). Cheap enough to ask every frame from every object: a
    /// single camera (every scene of the module has one) is the answer without a look at the
    /// scene; among several the scene order is worked out when drawables came or went.
    Camera* mainCamera() {
        return cameras_.size() == 1 ? cameras_.front().component : mainAmongCameras();
    }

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
    /// A registered drawable (or camera) and its place in scene order.
    template <class T>
    struct Entry {
        T* component;
        uint32_t sceneOrder;
    };
    /// One thing the world pass draws: a sprite renderer or a particle burst.
    struct WorldItem {
        int layer;
        int order;
        uint32_t sceneOrder;
        const SpriteRenderer* sprite;   // null for a particle burst
        const ParticleBurst* particles;  // null for a sprite renderer
    };
    template <class T>
    void add(std::vector<Entry<T>>& list, T& c);
    template <class T>
    void remove(std::vector<Entry<T>>& list, T& c);
    static uint32_t& slot(Component& c);
    template <class T>
    void indexSceneOrder(std::vector<Entry<T>>& list);
    void refreshSceneOrder();
    Camera* mainAmongCameras();
    void drawWorld(detail::DrawContext& ctx, Camera& camera);

    Engine& engine_;
    RenderTarget* target_ = nullptr;
    SpriteCache sprites_;
    std::unique_ptr<detail::FontCache> fonts_;
    SpritePtr particleSprite_;
    Stats stats_;

    std::vector<Entry<SpriteRenderer>> spriteRenderers_;
    std::vector<Entry<ParticleBurst>> particles_;
    std::vector<Entry<Camera>> cameras_;
    std::vector<Entry<Canvas>> canvases_;
    uint64_t frames_ = 0;
    std::vector<Scene*> lastScenes_;     // the scenes loaded when the order was last worked out
    std::vector<Scene*> scenesScratch_;  // the scenes loaded now (storage kept between frames)
    bool scenesChanged_ = false;         // since the last frame
    bool orderDirty_ = true;
    uint32_t nextOrder_ = 0;  // registration order until the scene order is known

    // Scratch space kept between frames, so that steady frames allocate nothing.
    std::vector<WorldItem> worldItems_;
    std::vector<Entry<Canvas>> canvasItems_;
    // Each registered component and where its scene order goes, sorted by address.
    std::vector<std::pair<const Component*, uint32_t*>> lookup_;
};

}  // namespace engine
