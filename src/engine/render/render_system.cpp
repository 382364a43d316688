#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/font_cache.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/target_native.h"
#include "engine/render/texture_native.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_drawer.h"
#include "engine/ui/graphic.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::attachTarget(RenderTarget* target) {
    target_ = target;
}

detail::FontCache& RenderSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<detail::FontCache>();
    return *fonts_;
}

const SpritePtr& RenderSystem::defaultParticleSprite() {
    if (!particleSprite_) {
        // A soft white disc of 12 pixels: 0.12 world units.
        constexpr int n = 12;
        uint8_t rgba[n * n * 4];
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                float a = clampf((1.f - std::sqrt(dx * dx + dy * dy)) * 3.f, 0.f, 1.f);
                uint8_t* p = rgba + (y * n + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.f);
            }
        particleSprite_ = makeSprite(Texture::fromPixels(n, n, rgba), 100.f, "particle");
    }
    return particleSprite_;
}

// --- registration -----------------------------------------------------------------------------

uint32_t& RenderSystem::slot(Component& c) {
    return c.renderSlot_;
}

template <class T>
void RenderSystem::add(std::vector<Entry<T>>& list, T& c) {
    slot(c) = static_cast<uint32_t>(list.size());
    list.push_back({&c, nextOrder_++});
    orderDirty_ = true;
}

template <class T>
void RenderSystem::remove(std::vector<Entry<T>>& list, T& c) {
    const uint32_t at = slot(c);
    if (at >= list.size() || list[at].component != &c) return;
    slot(c) = UINT32_MAX;
    if constexpr (std::is_same_v<T, Camera>) {
        // The cameras stay in scene order (the main camera is the first tagged one): the few
        // behind it move up.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < list.size(); ++i)
            slot(*list[i].component) = static_cast<uint32_t>(i);
    } else {
        // Drawables are sorted when drawn, so the last one takes the gap: a scene of many
        // sprites unloads in time linear in them.
        if (at + 1 != list.size()) {
            list[at] = list.back();
            slot(*list[at].component) = at;
        }
        list.pop_back();
    }
}

template <class T>
void RenderSystem::indexSceneOrder(std::vector<Entry<T>>& list) {
    for (Entry<T>& e : list)
        lookup_.emplace_back(static_cast<const Component*>(e.component), &e.sceneOrder);
}

void RenderSystem::addSpriteRenderer(SpriteRenderer& r) {
    add(spriteRenderers_, r);
}
void RenderSystem::removeSpriteRenderer(SpriteRenderer& r) {
    remove(spriteRenderers_, r);
}
void RenderSystem::addParticleBurst(ParticleBurst& p) {
    add(particles_, p);
}
void RenderSystem::removeParticleBurst(ParticleBurst& p) {
    remove(particles_, p);
}
void RenderSystem::addCamera(Camera& c) {
    add(cameras_, c);
}
void RenderSystem::removeCamera(Camera& c) {
    remove(cameras_, c);
}
void RenderSystem::addCanvas(Canvas& c) {
    add(canvases_, c);
}
void RenderSystem::removeCanvas(Canvas& c) {
    remove(canvases_, c);
}

void RenderSystem::refreshSceneOrder() {
    // Ties are broken by scene order (the hierarchy walked depth first, scenes in load order).
    // It is worked out again only when a drawable comes or goes, not every frame; removing one
    // leaves the others in order.
    if (!orderDirty_) return;
    orderDirty_ = false;
    lookup_.clear();
    indexSceneOrder(spriteRenderers_);
    indexSceneOrder(particles_);
    indexSceneOrder(cameras_);
    indexSceneOrder(canvases_);
    std::sort(lookup_.begin(), lookup_.end());
    uint32_t counter = 0;
    // Drawables come and go when scenes do: the list is looked at only then. Both lists keep
    // their storage, so that a pool growing in steady play allocates nothing here.
    engine_.loadedScenes(scenesScratch_);
    if (scenesScratch_ != lastScenes_) {
        scenesChanged_ = !lastScenes_.empty();
        lastScenes_.assign(scenesScratch_.begin(), scenesScratch_.end());
    }
    for (Scene* scene : scenesScratch_)
        for (const auto& root : scene->roots())
            root->forEachInSubtree(
                [&](GameObject& o) {
                    for (const auto& c : o.components()) {
                        ++counter;
                        auto it = std::lower_bound(
                            lookup_.begin(), lookup_.end(),
                            std::pair<const Component*, uint32_t*>(c.get(), nullptr));
                        if (it != lookup_.end() && it->first == c.get()) *it->second = counter;
                    }
                },
                false);
    nextOrder_ = counter + 1;
    std::sort(cameras_.begin(), cameras_.end(), [](const Entry<Camera>& a, const Entry<Camera>& b) {
        return a.sceneOrder < b.sceneOrder;
    });
    for (size_t i = 0; i < cameras_.size(); ++i)
        slot(*cameras_[i].component) = static_cast<uint32_t>(i);
}

Camera* RenderSystem::mainAmongCameras() {
    refreshSceneOrder();
    for (const Entry<Camera>& e : cameras_)
        if (e.component->gameObject().compareTag("MainCamera")) return e.component;
    return cameras_.empty() ? nullptr : cameras_.front().component;
}

// --- frame ------------------------------------------------------------------------------------

void RenderSystem::drawWorld(detail::DrawContext& ctx, Camera& camera) {
    worldItems_.clear();
    for (const Entry<SpriteRenderer>& e : spriteRenderers_) {
        const SpriteRenderer* r = e.component;
        worldItems_.push_back(
            {SortingLayers::order(r->sortingLayerID()), r->sortingOrder, e.sceneOrder, r, nullptr});
    }
    for (const Entry<ParticleBurst>& e : particles_) {
        const ParticleBurst* p = e.component;
        if (p->isPlaying())
            worldItems_.push_back({SortingLayers::order(p->sortingLayerID()), p->sortingOrder,
                                   e.sceneOrder, nullptr, p});
    }
    std::sort(worldItems_.begin(), worldItems_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sceneOrder < b.sceneOrder;
    });

    // World to target pixels: the camera's position at the centre, y down.
    float k = ctx.height / (2.f * camera.orthographicSize);
    Vec3 c = camera.transform().position();
    detail::Affine2 view{k, 0.f, 0.f, -k, ctx.width * 0.5f - c.x * k, ctx.height * 0.5f + c.y * k};
    for (const WorldItem& item : worldItems_) {
        if (item.particles) {
            stats_.sprites += item.particles->draw(ctx, view);
        } else if (item.sprite->draw(ctx, view)) {
            ++stats_.sprites;
        }
    }
}

void RenderSystem::render() {
    stats_ = {};
    if (!target_ || !target_->valid()) return;
    refreshSceneOrder();
    detail::TargetNative& native = target_->native();
    SDL_Renderer* renderer = native.renderer;
    // About 4 full screens of resized copies a frame at most, so a scene's first frame stays short.
    constexpr long kResizeBudget = 4L * 1280 * 720;
    detail::DrawContext ctx{&native,
                            static_cast<float>(engine_.screenWidth()),
                            static_cast<float>(engine_.screenHeight()),
                            &stats_,
                            ++frames_,
                            kResizeBudget};
    SDL_RenderSetScale(renderer, static_cast<float>(target_->width()) / ctx.width,
                       static_cast<float>(target_->height()) / ctx.height);
    if (scenesChanged_) {
        // Another scene: the pictures of the last one go before this one's are decoded beside
        // them, not after seconds idle (those this scene shares are decoded again).
        scenesChanged_ = false;
        detail::TextureNative::dropUndrawn(ctx.frame);
    }
    ctx.direct = native.surface && target_->width() == engine_.screenWidth() &&
                 target_->height() == engine_.screenHeight();

    Camera* camera = mainCamera();
    Color bg = camera ? camera->backgroundColor : Color::clear();
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(clampf(v, 0.f, 1.f) * 255.f));
    };
    canvasItems_.clear();
    canvasItems_.assign(canvases_.begin(), canvases_.end());
    std::sort(canvasItems_.begin(), canvasItems_.end(),
              [](const Entry<Canvas>& a, const Entry<Canvas>& b) {
                  const int oa = a.component->sortingOrder, ob = b.component->sortingOrder;
                  return oa != ob ? oa < ob : a.sceneOrder < b.sceneOrder;
              });
    // Canvases of negative order are backdrops (the raster background): behind the world.
    size_t backdrops = 0;
    while (backdrops < canvasItems_.size() &&
           canvasItems_[backdrops].component->sortingOrder < 0)
        ++backdrops;
    // A backdrop widget that covers the whole view opaque (a full-screen raster) hides the
    // clear and everything before it: those are not drawn.
    const Graphic* cover = nullptr;
    size_t coverCanvas = 0;
    for (size_t i = 0; i < backdrops; ++i)
        if (const Graphic* g = detail::lastCover(ctx, *canvasItems_[i].component)) {
            cover = g;
            coverCanvas = i;
        }
    if (!cover) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // A target that wants opaque frames is cleared opaque whatever the camera's alpha:
        // every blend over an opaque pixel keeps it opaque (and no colour depends on the
        // target's alpha), so the frame comes out opaque without a pass of its own.
        SDL_SetRenderDrawColor(renderer, byte(bg.r), byte(bg.g), byte(bg.b),
                               target_->opaqueFrames() ? 255 : byte(bg.a));
        SDL_RenderClear(renderer);
    }
    size_t i = cover ? coverCanvas : 0;
    for (; i < backdrops; ++i)
        detail::drawCanvas(ctx, *canvasItems_[i].component,
                           cover && i == coverCanvas ? cover : nullptr);
    if (camera && camera->orthographicSize > 0.f) drawWorld(ctx, *camera);
    for (; i < canvasItems_.size(); ++i) detail::drawCanvas(ctx, *canvasItems_[i].component);

    target_->present();
    // Three times a second at 60 fps: copies and pictures that have gone undrawn give their
    // memory back.
    if (frames_ % detail::kIdleCheckFrames == 0) detail::TextureNative::dropIdle(frames_);
}

}  // namespace engine
