#include "games/rotorace/scene/rotorace_view_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "frame/scenes/hud_row_layout.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_coin.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_stuff_on_the_road.h"
#include "games/rotorace/scene/rotorace_scroll.h"

namespace scenes {
namespace {

using engine::Vec3;

void moveBy(engine::Transform& t, float dx, float dy) {
    const Vec3 p = t.position();
    t.setPosition({p.x + dx, p.y + dy, p.z});
}

}  // namespace

void RotorAceViewFit::builtFor(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    view_ = rotorace::viewFor(width, height);
}

void RotorAceViewFit::update() {
    const engine::Engine& e = engine::Engine::current();
    if (e.screenWidth() == screenWidth_ && e.screenHeight() == screenHeight_) return;
    screenWidth_ = e.screenWidth();
    screenHeight_ = e.screenHeight();
    fit(rotorace::viewFor(screenWidth_, screenHeight_));
}

void RotorAceViewFit::fit(const rotorace::View& to) {
    if (to == view_) return;
    const float dx = to.width - view_.width;  // the right edge moves; the left stays at 0
    const float dy = to.bottom - view_.bottom;
    fitCamera(to);
    fitBackdrop(to);
    fitGround(to);
    moveActors(dx, dy);
    view_ = to;
    // The rows have looked at the screen already this frame (the HUD comes first in the
    // scene): placed again now, against the fitted camera, they are right in the frame drawn.
    if (HudRowLayout* layout = rows.get()) {
        if (layout->lane) layout->lane->bottom = to.bottom;
        layout->update();
    }
}

void RotorAceViewFit::fitCamera(const rotorace::View& to) {
    auto* camera = getComponent<engine::Camera>();
    if (!camera) return;
    camera->orthographicSize = to.size;
    const Vec3 p = transform().position();
    transform().setPosition({to.width * 0.5f, 0.f, p.z});
}

void RotorAceViewFit::fitBackdrop(const rotorace::View& to) {
    engine::Engine& e = engine::Engine::current();
    for (RotorAceStrip& strip : strips) {
        if (strip.tiles.empty() || !strip.tiles.front().get()) continue;
        const float tile = std::max(strip.tile, 0.01f);
        // Enough tiles to cover the view and one more waiting on the right; a strip that has
        // more (from a wider view before) keeps them.
        const size_t want = static_cast<size_t>(to.width / tile) + 2;
        engine::GameObject& first = *strip.tiles.front().get();
        const size_t had = strip.tiles.size();
        while (strip.tiles.size() < want) {
            engine::GameObject* copy = e.instantiate(first, first.parent());
            if (!copy) break;
            std::string name = first.name();
            name = name.substr(0, name.rfind('_') + 1) + std::to_string(strip.tiles.size());
            copy->setName(std::move(name));
            strip.tiles.emplace_back(copy);
        }
        // The strip keeps its scroll phase (from its first tile) and lines up again from the
        // left edge, one tile after the other.
        const float wrapAt = -tile * 0.5f;
        const float phase = std::fmod(first.transform().localPosition().x - wrapAt, tile);
        const float left = wrapAt + (phase < 0.f ? phase + tile : phase);
        const float y = strip.fromTop ? -to.bottom - strip.offset : to.bottom + strip.offset;
        const float span = tile * static_cast<float>(strip.tiles.size());
        for (size_t i = 0; i < strip.tiles.size(); ++i) {
            engine::GameObject* t = strip.tiles[i].get();
            if (!t) continue;
            float x = left + tile * static_cast<float>(i);
            auto* scroll = t->getComponent<RotorAceScroll>();
            if (scroll) {
                scroll->span = span;
                scroll->wrapAt = wrapAt;
                // A tile made now has its first frame with the next one: it does not scroll in
                // this one, while the others still do. It starts a frame's scroll ahead.
                if (i >= had) x -= scroll->speed * e.deltaTime();
            }
            t->transform().setLocalPosition({x, y, 0.f});
        }
    }
}

void RotorAceViewFit::fitGround(const rotorace::View& to) {
    const float groundTop = to.bottom + rotorace::kGroundHeight;
    if (engine::Transform* g = ground.get()) {
        g->setPosition({to.width * 0.5f, to.bottom + rotorace::kGroundHeight * 0.5f, 0.f});
        if (auto* box = g->gameObject().getComponent<engine::BoxCollider2D>())
            box->setSize({to.width * 3.f, rotorace::kGroundHeight});
    }
    // A ground that comes up past the helicopter would swallow it: it stands on it instead.
    if (engine::Rigidbody2D* body = helicopter.get()) {
        engine::Transform& t = body->transform();
        const Vec3 p = t.position();
        if (p.y < groundTop + standHeight) {
            t.setPosition({p.x, groundTop + standHeight, p.z});
            body->setVelocity({body->velocity().x, std::max(body->velocity().y, 0.f)});
        }
    }
}

void RotorAceViewFit::moveActors(float dx, float dy) {
    const engine::Engine& e = engine::Engine::current();
    // What waits beyond the right edge (parked, inactive) moves with it; what is out in play
    // goes on from where it is, and comes back to the new stand. Cars and towers keep to the
    // road line, which follows the bottom edge.
    for (Helicopter_Enemy* enemy : e.findObjectsOfType<Helicopter_Enemy>(true)) {
        enemy->FollowRightEdge(dx);
        auto* soldier = dynamic_cast<Helicopter_EnemySoldier*>(enemy);
        if (!soldier) continue;
        const bool onRoad = soldier->kind() != Helicopter_EnemySoldier::Kind::Soldier;
        const bool parked = !soldier->gameObject().activeSelf();
        moveBy(soldier->transform(), parked ? dx : 0.f, onRoad ? dy : 0.f);
    }
    if (engine::GameObject* car = carTemplate.get()) moveBy(car->transform(), dx, dy);
    // The boss rigs carry their bosses and fire points: a boss stays just inside the edge.
    if (engine::Transform* root = bosses.get())
        for (size_t i = 0; i < root->gameObject().childCount(); ++i)
            moveBy(root->gameObject().child(i)->transform(), dx, 0.f);
    if (Helicopter_HGameController* c = controller.get()) {
        c->startPosBigBoss += dx;
        c->endPosBigBoss += dx;
    }
    for (Helicopter_StuffOnTheRoad* stuff : e.findObjectsOfType<Helicopter_StuffOnTheRoad>(true)) {
        stuff->FollowRightEdge(dx);
        if (!stuff->gameObject().activeSelf()) moveBy(stuff->transform(), dx, 0.f);
    }
    for (Helicopter_BulletMove* bullet : e.findObjectsOfType<Helicopter_BulletMove>(true))
        bullet->FollowRightEdge(dx);
    for (Helicopter_Coin* coin : e.findObjectsOfType<Helicopter_Coin>(true))
        coin->FollowBottomEdge(dy);
}

}  // namespace scenes
