#include "games/skyhop/bot/skyhop_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace peepster {
namespace {

// The active scene's name, compared where it is kept (activeSceneName() copies it).
bool isActiveScene(const engine::Engine& engine, std::string_view name) {
    const engine::Scene* scene = engine.activeScene();
    return scene && scene->name() == name;
}

// The path as it looks: the next platform stands about 0.55 to the side and 0.65 up.
constexpr float kStepMinX = 0.3f, kStepMaxX = 0.8f;
constexpr float kStepMinY = 0.3f, kStepMaxY = 1.f;
// Standing on a platform: right over its centre, less than this above it.
constexpr float kOnPlatformX = 0.1f;
constexpr float kOnPlatformY = 0.6f;
// Still means moving less than this per frame.
constexpr float kStill = 1e-4f;
// While standing without a platform in sight, the bot looks again this often.
constexpr int kLookAgainFrames = 30;
// How often the bot looks at the start panel while it is up.
constexpr uint64_t kPanelLookFrames = 6;

bool hasHazard(const engine::GameObject& platform) {
    for (size_t i = 0; i < platform.childCount(); ++i) {
        const engine::GameObject* c = platform.child(i);
        if (c && c->activeInHierarchy() && c->compareTag("Obstaslc")) return true;
    }
    return false;
}

// Every active platform, in scene order.
template <class F>
void forEachPlatform(const engine::Engine& engine, const engine::GameObject* pool, F&& fn) {
    // Every platform is a child of the pool: walking those alone spares the rest of the scene
    // (the HUD, the hazards and pictures on the platforms) at each look.
    if (pool) {
        for (size_t i = 0; i < pool->childCount(); ++i) {
            const engine::GameObject* c = pool->child(i);
            if (c && c->activeInHierarchy() && c->compareTag("PlatForm")) fn(*c);
        }
        return;
    }
    const engine::Scene* scene = engine.activeScene();
    if (!scene) return;
    for (const auto& root : scene->roots())
        root->forEachInSubtree(
            [&](engine::GameObject& o) {
                if (o.compareTag("PlatForm")) fn(o);
            },
            false);
}

template <class T>
T* componentOf(const engine::Engine& engine, const char* name) {
    engine::GameObject* o = engine.findByName(name);
    return o ? o->getComponent<T>() : nullptr;
}

template <class T>
T* componentOf(engine::GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void SkyhopBot::HudText::follow(engine::Text* t) {
    text = t;
    read = false;
}

// Every frame, so kept small enough to inline; the texts themselves are compared in reread().
inline bool SkyhopBot::HudText::changed() {
    const engine::Text* t = text.get();
    if (!t || (read && t->version() == version)) return false;
    return reread(*t);
}

bool SkyhopBot::HudText::reread(const engine::Text& t) {
    read = true;
    version = t.version();
    if (t.text() == shown) return false;
    shown = t.text();
    return true;
}

void SkyhopBot::press(engine::Input& input, engine::Vec2 at) {
    input.queuePointerDown(at);
    holding_ = true;
    heldAt_ = at;
}

int SkyhopBot::nextHop(const engine::Engine& engine, engine::Vec3 player) {
    seen_.clear();
    forEachPlatform(engine, pool_.get(), [&](const engine::GameObject& p) {
        seen_.push_back({p.transform().position(), hasHazard(p)});
    });
    const Seen* standing = nullptr;
    float standingGap = kOnPlatformY;
    for (const Seen& p : seen_) {
        const float gap = player.y - p.at.y;
        if (std::fabs(player.x - p.at.x) < kOnPlatformX && gap > 0.f && gap < standingGap) {
            standing = &p;
            standingGap = gap;
        }
    }
    if (!standing) return 0;

    // Only one platform of the path stands a step up; a false branch never comes that close.
    // Where there were a choice, one without spikes would win.
    int side = 0;
    bool sideHazard = true;
    for (const Seen& p : seen_) {
        const float dx = p.at.x - standing->at.x, dy = p.at.y - standing->at.y;
        if (std::fabs(dx) < kStepMinX || std::fabs(dx) > kStepMaxX || dy < kStepMinY ||
            dy > kStepMaxY)
            continue;
        if (side != 0 && (p.hazard || !sideHazard)) continue;
        side = dx < 0.f ? -1 : 1;
        sideHazard = p.hazard;
    }
    return side;
}

// Every frame: the player's handle alone tells that the scene's handles are still good.
inline bool SkyhopBot::findScene(engine::Engine& engine) {
    return player_.get() || takeScene(engine);
}

bool SkyhopBot::takeScene(engine::Engine& engine) {
    // One walk of the loaded scenes finds all the bot follows, the first active object of each
    // name as the engine's finds would (a find per name would walk them once each).
    engine::GameObject *player = nullptr, *button = nullptr, *score = nullptr, *diamonds = nullptr,
                       *time = nullptr, *pool = nullptr;
    const engine::Scene* active = engine.activeScene();
    engine.loadedScenes(scenes_);
    for (engine::Scene* scene : scenes_)
        for (const auto& root : scene->roots())
            root->forEachInSubtree(
                [&](engine::GameObject& o) {
                    const std::string& name = o.name();
                    if (!player && o.compareTag("Player")) player = &o;
                    if (!button && name == "Button_StartGame") button = &o;
                    if (!score && name == "Text_Score") score = &o;
                    if (!diamonds && name == "Text_Level") diamonds = &o;
                    if (!time && name == "Text_Time") time = &o;
                    if (!pool && name == "ObjectPool" && o.scene() == active) pool = &o;
                },
                false);
    if (!player) return false;
    if (games_ > 0)
        engine::log("Skyhop bot: game " + std::to_string(games_) + " over, score " + score_.shown +
                    ", diamonds " + diamonds_.shown);
    ++games_;
    player_ = player;
    startButton_ = componentOf<engine::RectTransform>(button);
    score_.follow(componentOf<engine::Text>(score));
    diamonds_.follow(componentOf<engine::Text>(diamonds));
    time_.follow(componentOf<engine::Text>(time));
    pool_ = pool;
    startPanel_.reset();
    stillFrames_ = 0;
    missed_ = false;
    lastPlayer_ = player->transform().position();
    return true;
}

bool SkyhopBot::handleStartPanel(engine::Engine& engine, engine::Input& input) {
    if (startPanel_.gone()) return false;
    // A glance every few frames is enough to see the panel stand or go (and laying the button
    // out costs more than the rest of the bot's frame).
    if (engine.frameCount() % kPanelLookFrames != 0) return true;
    engine::Vec2 at;
    switch (startPanel_.look(engine, startButton_.get(), kStartWait, at)) {
        case StartPanelWatch::Step::Gone:
            return false;
        case StartPanelWatch::Step::Wait:
            return true;
        case StartPanelWatch::Step::Press:
            press(input, at);
            return true;
    }
    return true;
}

void SkyhopBot::feed(engine::Engine& engine, engine::Input& input) {
    if (holding_) {
        input.queuePointerUp(heldAt_);
        holding_ = false;
        return;
    }
    if (!isActiveScene(engine, "Skyhop") || !findScene(engine)) return;
    score_.changed();
    diamonds_.changed();
    ticked_ = time_.changed();

    if (refreshWanted_) {
        if (auto* refresh = componentOf<engine::RectTransform>(engine, "Button_Refresh")) {
            press(input, refresh->screenRect().center());
            refreshWanted_ = false;
            return;
        }
    }
    if (handleStartPanel(engine, input)) return;

    const engine::Vec3 p = player_->transform().position();
    const engine::Vec3 moved = p - lastPlayer_;
    lastPlayer_ = p;
    stillFrames_ =
        std::fabs(moved.x) < kStill && std::fabs(moved.y) < kStill ? stillFrames_ + 1 : 0;
    if (stillFrames_ < kSettleFrames) return;

    // One look per stop (and another now and then while none was seen).
    if (stillFrames_ == kSettleFrames || stillFrames_ % kLookAgainFrames == 0)
        plannedSide_ = nextHop(engine, p);
    if (skill_.modelled() && stillFrames_ == kSettleFrames) {
        // Every hop is a choice of side: a slip is a quarter as likely as overlooking a hazard
        // that comes by.
        restedAt_ = engine.time();
        wait_ = std::max(0.0, static_cast<double>(skill_.reactionSeconds +
                                                  dice_.normal(skill_.timingError)));
        slip_ = dice_.chance(skill_.missChance * 0.25f);
    }
    int side = plannedSide_;
    if (side == 0 || missed_) return;
    if (skill_.modelled()) {
        if (engine.time() - restedAt_ < wait_) return;
        if (slip_) side = -side;
    }
    if (pointsPerGame_ > 0 && std::atoi(score_.shown.c_str()) >= pointsPerGame_) {
        if (!ticked_) return;
        side = -side;
        missed_ = true;
    }
    const float w = static_cast<float>(engine.screenWidth());
    const float h = static_cast<float>(engine.screenHeight());
    press(input, {side < 0 ? w * 0.25f : w * 0.75f, h * kPressHeight});
    stillFrames_ = 0;
    ++hops_;
}


}  // namespace peepster
