/*
 * Scrolls a road object left until its origin reaches the end line, then deactivates it, which
 * puts it back at its start x for the next release. The first frame measures both lines and lists
 * the pictures; later activations of a bonus row use that list to choose how many coins show. The
 * width comes from the picture that awake finds, so awake has to run before start.
 */
#include "games/rotorace/rotorace_stuff_on_the_road.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"

namespace {

// Calls `f` with every sprite renderer of `root`'s subtree, in hierarchy order (the inactive
// ones too when asked), without making a list: road objects first wake during play.
template <class F>
void forEachRenderer(engine::GameObject& root, bool includeInactive, F&& f) {
    root.forEachInSubtree(
        [&](engine::GameObject& o) {
            // One object may carry several sprite renderers, so the search goes through all its
            // components.
            for (const auto& c : o.components())
                if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c.get())) f(*r);
        },
        includeInactive);
}

}  // namespace

void Helicopter_StuffOnTheRoad::awake() {
    engine::SpriteRenderer* first = nullptr;
    forEachRenderer(gameObject(), false, [&](engine::SpriteRenderer& r) {
        // The walk runs on to its end, so this test keeps the first picture from being replaced by
        // later ones.
        if (!first) first = &r;
    });
    spriteRender = first;
}

void Helicopter_StuffOnTheRoad::start() {
    SetStartPosAndEndPos();
    childsList.clear();
    // Hidden pictures are listed too, so that an index keeps meaning the same coin and onEnable
    // can show it again.
    forEachRenderer(gameObject(), true,
                    [&](engine::SpriteRenderer& r) { childsList.emplace_back(&r); });
}

void Helicopter_StuffOnTheRoad::SetStartPosAndEndPos() {
    const engine::Camera* camera = engine::Camera::main();
    const float left = camera ? camera->screenToWorldPoint({0.f, 0.f, 0.f}).x : 0.f;
    const engine::SpriteRenderer* picture = spriteRender.get();
    const float w = picture ? picture->bounds().w : 0.f;
    size_t shown = 0;
    forEachRenderer(gameObject(), false, [&](engine::SpriteRenderer&) { ++shown; });
    // Half a row past the left edge: 16 pictures 0.5 wide with the edge at 0 give -0.5 x 0.5 x 16
    // = -4. Only pictures active on this first frame count.
    endPos = left - 0.5f * w * static_cast<float>(shown);
    engine::Transform& t = transform();
    startPos = t.position().x;
    t.setPosition({startPos, t.position().y, 0.f});
}

void Helicopter_StuffOnTheRoad::update() {
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    if (c && c->GameOver) return;
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    p.x -= engine::Engine::current().deltaTime() * speed;
    t.setPosition(p);
    // Deactivating runs onDisable, which replaces the position just set.
    if (p.x <= endPos) gameObject().setActive(false);
}

void Helicopter_StuffOnTheRoad::onDisable() {
    transform().setPosition({startPos, engine::random().range(kMinY, kMaxY), 0.f});
}

void Helicopter_StuffOnTheRoad::onEnable() {
    if (!gameObject().compareTag(Helicopter_Const::BONUS_TAG)) return;
    // The integer range leaves out its upper end, hence the + 1. Draws 11 and 12 both show 12
    // coins, while only a draw of 10 shows 10, so that count comes up half as often as the others.
    const int shown = coinsShown(engine::random().range(kMinCoins, kMaxCoins + 1));
    // Not filled before the first frame: the first release shows the row as it was laid out.
    for (size_t i = childsList.size(); i-- > 0;)
        if (engine::SpriteRenderer* r = childsList[i].get())
            r->gameObject().setActive(static_cast<int>(i) < shown);
}
