#include "games/rotorace/bot/rotorace_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/rotorace/rotorace_h_game_controller.h"

namespace peepster {
namespace {

// The heights the bot weighs, from just above the ground to just below the helicopter's
// ceiling (above y = 5 holding gives no lift).
constexpr float kCeiling = 4.6f;
constexpr float kFloorMargin = 1.2f;
constexpr float kRungs = 0.25f;
// How the helicopter changes height: it rises at a steady speed while held and, let go, falls
// from the speed it had under a light gravity (what it feels like to a player: quick up, a lazy
// start down).
constexpr float kRise = 3.f;
constexpr float kFall = 4.4f;
// A shot hits when it passes this close to the helicopter's centre, across and up or down
// (the helicopter is about 1.3 x 0.6, a bullet a little more than a dot; a margin on top).
constexpr float kReachX = 0.9f;
constexpr float kReachY = 0.6f;
// What rams the helicopter reaches further up or down: a tower is tall, a soldier a little
// taller than a shot.
constexpr float kTowerReachY = 1.35f;
constexpr float kSoldierReachY = 0.8f;
// Threats further off than this in time are left for later looks.
constexpr float kHorizon = 2.f;
// The helicopter's bullets leave a little below its centre.
constexpr float kGunDrop = 0.12f;
// An enemy moving left faster than this is on its way past (it cannot be lined up any more).
constexpr float kDash = 6.f;
// Pickups worth a detour lie this close ahead (or just behind); a parachutist (hit points back)
// is worth more than a coin.
constexpr float kPickupAhead = 4.f, kPickupBehind = 0.5f;
constexpr float kCoinWorth = 1.f, kRescueWorth = 3.f;

// What a scene object is to the bot, by its tag and name (exact texts), or false for anything
// else. Looked at for every active object of the scene each frame, so the tag's length picks the
// one or two texts it can be before any text is compared. The order of the tests is the bot's
// order of interest: a shot, then a boss, a tower, an enemy, the parachutist, a coin.
template <class Kind>
bool classify(const engine::GameObject& o, Kind& kind) {
    const std::string_view tag = o.tag();
    const std::string_view name = o.name();
    if (tag == "EBullet" || tag == "ERocket") {
        kind = Kind::Shot;
        return true;
    }
    if (name == "Boss" || name == "Big Boss") {
        kind = Kind::Boss;
        return true;
    }
    switch (tag.size()) {
        case 9:
            if (tag == "Belvedere") return kind = Kind::Tower, true;
            return false;
        case 5:
            if (tag == "Enemy") return kind = Kind::Enemy, true;
            return false;
        case 4:
            if (tag == "ECar") return kind = Kind::Enemy, true;
            if (tag == "Coin") return kind = Kind::Coin, true;
            return false;
        case 11:
            if (tag == "Parachutist") return kind = Kind::Rescue, true;
            return false;
        default:
            return false;
    }
}

template <class T>
T* componentOf(const engine::Engine& engine, const char* name) {
    engine::GameObject* o = engine.findByName(name);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

// Room for far more than a busy level shows at once, so that looking allocates nothing in play.
RotorAceBot::RotorAceBot(const BotSkill& skill) : skill_(skill), dice_(skill.seed) {
    constexpr size_t kRoom = 512;
    things_.reserve(kRoom);
    lastThings_.reserve(kRoom);
    weights_.reserve(kRoom);
    climbing_.reserve(kRoom);
    sinking_.reserve(kRoom);
}

void RotorAceBot::setHold(engine::Input& input, bool hold, engine::Vec2 at) {
    if (hold == holding_) return;
    if (hold) {
        input.queuePointerDown(at);
        heldAt_ = at;
    } else {
        input.queuePointerUp(heldAt_);
    }
    holding_ = hold;
}

void RotorAceBot::endGame() {
    const bool won = std::atoi(hp_.c_str()) > 0;
    (won ? won_ : lost_) += 1;
    engine::log("RotorAce bot: game " + std::to_string(games_) + " over, level " +
                std::to_string(level_) + ", " + (won ? "won" : "lost") + ", hp " + hp_ +
                ", coins " + std::to_string(coins_));
}

bool RotorAceBot::findScene(engine::Engine& engine) {
    if (heli_.get()) return true;
    engine::GameObject* heli = engine.findWithTag("Player");
    if (!heli) return false;
    if (games_ > 0 && level_ > 0) endGame();
    ++games_;
    heli_ = heli;
    startButton_ = componentOf<engine::RectTransform>(engine, "Button_StartGame");
    hpText_ = componentOf<engine::Text>(engine, "Text_Score");
    hp_.clear();
    level_ = 0;
    coins_ = 0;
    startPanel_.reset();
    holding_ = false;
    tapping_ = false;
    touched_ = false;
    lastHeli_ = heli->transform().position();
    heliVy_ = 0.f;
    lastLook_ = -1.0;
    lastThings_.clear();
    return true;
}

bool RotorAceBot::handleStartPanel(engine::Engine& engine, engine::Input& input) {
    if (startPanel_.gone()) return false;
    if (tapping_) {
        input.queuePointerUp(tapAt_);
        tapping_ = false;
        return true;
    }
    switch (startPanel_.look(engine, startButton_.get(), kStartWait, tapAt_)) {
        case StartPanelWatch::Step::Gone:
            return false;
        case StartPanelWatch::Step::Wait:
            return true;
        case StartPanelWatch::Step::Press:
            input.queuePointerDown(tapAt_);
            tapping_ = true;
            return true;
    }
    return true;
}

void RotorAceBot::look(engine::Engine& engine) {
    const double now = engine.time();
    now_ = now;
    const float dt = lastLook_ < 0.0 ? 0.f : static_cast<float>(now - lastLook_);
    lastLook_ = now;
    std::swap(things_, lastThings_);
    things_.clear();
    const engine::Scene* scene = engine.activeScene();
    if (!scene) return;
    // Things keep their order from one look to the next (the scene's order), so the search for
    // what a thing was at the last look starts just past the last one found.
    size_t cursor = 0;
    auto see = [&](engine::GameObject& o) {
        Kind kind;
        if (!classify(o, kind)) return;
        Thing t{o.instanceId(), kind, o.transform().position(), {}, now, false};
        bool seenBefore = false;
        if (kind != Kind::Coin) {
            const size_t n = lastThings_.size();
            for (size_t k = 0; k < n; ++k) {
                const size_t i = cursor + k < n ? cursor + k : cursor + k - n;
                const Thing& before = lastThings_[i];
                if (before.id != t.id) continue;
                if (dt > 0.f) t.velocity = (t.at - before.at) * (1.f / dt);
                t.since = before.since;
                t.overlooked = before.overlooked;
                seenBefore = true;
                cursor = i + 1;
                break;
            }
        }
        // A modelled player overlooks a hazard (a shot, an obstacle, an enemy) now and then;
        // pickups are what it looks for. The bot's own play draws nothing.
        if (!seenBefore && skill_.modelled() && kind != Kind::Coin && kind != Kind::Rescue)
            t.overlooked = dice_.chance(skill_.missChance);
        if (kind == Kind::Boss && !seenBefore) {
            // Bosses come back into view all game long: the line is made without allocating.
            char line[160];
            std::snprintf(line, sizeof line, "RotorAce bot: game %d, %s in view", games_,
                          o.name().c_str());
            engine::log(line);
        }
        things_.push_back(t);
    };
    // The scene's active objects in hierarchy order; an inactive child is passed over without
    // a call (the pools hold many).
    auto walk = [&](auto& self, engine::GameObject& o) -> void {
        see(o);
        for (size_t i = 0, n = o.childCount(); i < n; ++i) {
            engine::GameObject* child = o.child(i);
            if (child->activeInHierarchy()) self(self, *child);
        }
    };
    for (const auto& root : scene->roots())
        if (root->activeInHierarchy()) walk(walk, *root);
}

// Where the helicopter is `t` seconds from now when it climbs (held) and when it sinks (let go):
// a climb stops at the height aimed for, and so does a fall.
float RotorAceBot::riseAfter(float from, float t) const {
    return from + kRise * t;
}

float RotorAceBot::fallAfter(float from, float t) const {
    const float v = heliVy_ > 0.f ? heliVy_ : 0.f;
    return from + v * t - 0.5f * kFall * t * t;
}

bool RotorAceBot::noticed(const Thing& t) const {
    if (!skill_.modelled()) return true;
    return !t.overlooked && now_ - t.since >= static_cast<double>(skill_.reactionSeconds);
}

float RotorAceBot::chooseHeight(engine::Vec3 heli, float low, float high) {
    // The enemy to line up with: a boss first, else the nearest one ahead that is not already
    // on its way past.
    const Thing* aim = nullptr;
    for (const Thing& e : things_) {
        if (e.kind != Kind::Boss && e.kind != Kind::Enemy && e.kind != Kind::Tower) continue;
        if (!noticed(e)) continue;
        if (e.at.x < heli.x + 0.5f || e.velocity.x < -kDash) continue;
        const bool boss = e.kind == Kind::Boss;
        const bool aimBoss = aim && aim->kind == Kind::Boss;
        if (!aim || (boss && !aimBoss) || (boss == aimBoss && e.at.x < aim->at.x)) aim = &e;
    }
    // A modelled player lines up with each new target off by its own error.
    if (aim && skill_.modelled() && aim->id != aimId_) {
        aimId_ = aim->id;
        aimOffset_ = dice_.normal(skill_.aimError);
    }
    const float aimY = aim ? aim->at.y + aimOffset_ : 0.f;

    // Everything about a thing that does not depend on the height weighed is worked out once,
    // in the things' order, so that each height's cost adds up the same terms in the same order.
    weights_.clear();
    for (const Thing& th : things_) {
        Weight w;
        if (th.kind == Kind::Coin || th.kind == Kind::Rescue) {
            const float ahead = th.at.x - heli.x;
            if (ahead < -kPickupBehind || ahead > kPickupAhead) continue;
            w.pickup = true;
            w.y = th.at.y;
            w.worth = th.kind == Kind::Rescue ? kRescueWorth : kCoinWorth;
            weights_.push_back(w);
            continue;
        }
        // Shots, and enemies moving at the helicopter: will it be in their way, heading for
        // y, while they cross its column?
        if (th.kind != Kind::Shot && th.velocity.x > -1.f) continue;
        if (!noticed(th)) continue;
        const float closing = -th.velocity.x;
        const float dx = th.at.x - heli.x;
        if (closing <= 0.f && std::fabs(dx) > kReachX) continue;
        w.reachY = th.kind == Kind::Tower  ? kTowerReachY
                   : th.kind == Kind::Shot ? kReachY
                                           : kSoldierReachY;
        float t1 = 0.f, t2 = 0.f;
        if (closing > 0.f) {
            t1 = std::max(0.f, (dx - kReachX) / closing);
            t2 = (dx + kReachX) / closing;
        }
        if (t2 < 0.f || t1 > kHorizon) continue;
        w.t1 = t1;
        const float times[3] = {t1, 0.5f * (t1 + t2), t2};
        for (int i = 0; i < 3; ++i) {
            w.up[i] = riseAfter(heli.y, times[i]);
            w.down[i] = fallAfter(heli.y, times[i]);
            w.at[i] = th.at.y + th.velocity.y * times[i];
        }
        weights_.push_back(w);
    }

    // Most threats pass far above or below wherever the helicopter could be: a climb to any
    // height keeps it between its own height and where the climb's speed takes it, a sink between
    // where the fall takes it and its own height. A threat more than its reach (and a margin far
    // beyond rounding) away from those spans at all three moments adds nothing to any height in
    // that direction, so it is left out of that direction's list.
    climbing_.clear();
    sinking_.clear();
    const float top = high + 1.f, bottom = low - 1.f;
    auto near = [](float a, float b, float at, float reach) {
        const float margin = 0.01f;
        return at > a - reach - margin && at < b + reach + margin;
    };
    for (const Weight& w : weights_) {
        if (w.pickup) {
            climbing_.push_back(&w);
            sinking_.push_back(&w);
            continue;
        }
        bool up = false, down = false;
        for (int i = 0; i < 3; ++i) {
            up = up || near(std::min(heli.y, w.up[i]), std::min(top, w.up[i]), w.at[i], w.reachY);
            down = down || near(std::max(bottom, w.down[i]), std::max(heli.y, w.down[i]), w.at[i],
                                w.reachY);
        }
        if (up) climbing_.push_back(&w);
        if (down) sinking_.push_back(&w);
    }

    float best = targetY_, bestCost = 1e30f;
    for (float y = low; y <= high + 1e-3f; y += kRungs) {
        float cost = 0.2f * std::fabs(y - targetY_);
        if (aim) cost += std::fabs(y - kGunDrop - aimY);
        const bool climbing = y >= heli.y;
        for (const Weight* weight : climbing ? climbing_ : sinking_) {
            const Weight& w = *weight;
            if (w.pickup) {
                if (std::fabs(w.y - y) < 0.6f) cost -= w.worth;
                continue;
            }
            float miss = 1e9f;
            for (int i = 0; i < 3; ++i) {
                const float h = climbing ? std::min(y, w.up[i]) : std::max(y, w.down[i]);
                miss = std::min(miss, std::fabs(h - w.at[i]));
            }
            if (miss < w.reachY) cost += 10.f * (kHorizon + 0.3f - w.t1) * (w.reachY - miss + 0.2f);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = y;
        }
    }
    return best;
}

void RotorAceBot::feed(engine::Engine& engine, engine::Input& input) {
    if (engine.activeSceneName() != "RotorAce" || !findScene(engine)) return;
    if (const engine::Text* t = hpText_.get()) hp_ = t->text();
    if (const auto* c = Helicopter_HGameController::Current()) {
        if (level_ == 0 && c->mapLevel != 0) {
            level_ = c->mapLevel;
            engine::log("RotorAce bot: game " + std::to_string(games_) + " started, level " +
                        std::to_string(level_));
        }
        coins_ = c->Coin;
    }
    if (handleStartPanel(engine, input)) return;

    const float w = static_cast<float>(engine.screenWidth());
    const float h = static_cast<float>(engine.screenHeight());
    const engine::Vec2 at{w * kPressX, h * kPressY};
    if (!touched_) {
        // The first touch of a game starts its level (and frees the helicopter).
        setHold(input, true, at);
        touched_ = true;
        return;
    }
    const engine::Vec3 p = heli_->transform().position();
    const float dt = static_cast<float>(engine.deltaTime());
    if (dt > 0.f) heliVy_ = (p.y - lastHeli_.y) / dt;
    lastHeli_ = p;

    // The view is read each frame, as a resized screen moves the floor.
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Rect view = cam->viewRect();
        low_ = view.y + kFloorMargin;
        high_ = std::min(kCeiling, view.y + view.h - 1.f);
    }
    look(engine);
    targetY_ = chooseHeight(p, low_, high_);
    // Bang-bang with a look ahead: let go early enough that the climb's carry stops at the
    // target, press again as soon as the helicopter sinks below it.
    const float carry = heliVy_ > 0.f ? heliVy_ * 0.12f : heliVy_ * 0.06f;
    setHold(input, p.y + carry < targetY_, at);
}


}  // namespace peepster
