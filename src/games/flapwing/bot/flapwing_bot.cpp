#include "games/flapwing/bot/flapwing_bot.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/ui/rect_transform.h"
#include "frame/pano_game_base.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/flapwing_pipe.h"

namespace peepster {
namespace {

// The active scene's name, compared where it is kept (activeSceneName() copies it).
bool isActiveScene(const engine::Engine& engine, std::string_view name) {
    const engine::Scene* scene = engine.activeScene();
    return scene && scene->name() == name;
}

// A pair still counts as ahead until the bird's body has cleared its pipes.
constexpr float kClearance = 0.8f;
// Frames to wait for a start press to take before pressing again.
constexpr uint64_t kStartRetryFrames = 30;

}  // namespace

engine::Vec2 FlapwingBot::playPoint(const engine::Engine& engine) {
    return {static_cast<float>(engine.screenWidth()) * 0.5f,
            static_cast<float>(engine.screenHeight()) * 0.25f};
}

void FlapwingBot::press(engine::Input& input, engine::Vec2 at) {
    input.queuePointerDown(at);
    holding_ = true;
    heldAt_ = at;
}

void FlapwingBot::release(engine::Input& input) {
    input.queuePointerUp(heldAt_);
    holding_ = false;
}

bool FlapwingBot::nextGapCentre(const engine::Engine& engine, float x, float& centre,
                                size_t& pair) {
    Bird_GameManager* gm = Bird_GameManager::Instance().get();
    if (scene_.get() != gm) {
        scene_ = gm;
        pipes_.clear();
        for (Bird_Pipe* pipe : engine.findObjectsOfType<Bird_Pipe>()) pipes_.emplace_back(pipe);
    }
    // From the pairs' local placement under their segments: a gliding pair's own matrix is stale
    // every frame, its segment's is not, and the bot need not pay for the difference.
    float bestX = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pipes_.size(); ++i) {
        Bird_Pipe* pipe = pipes_[i].get();
        engine::Transform* up = pipe ? pipe->pipe_up.get() : nullptr;
        engine::Transform* down = pipe ? pipe->pipe_down.get() : nullptr;
        const engine::GameObject* segment = pipe ? pipe->gameObject().parent() : nullptr;
        if (!up || !down || !segment) continue;
        engine::Vec3 local = pipe->transform().localPosition();
        local.y += (up->localPosition().y + down->localPosition().y) * 0.5f;
        const engine::Vec3 gap = segment->transform().worldMatrix().apply(local);
        if (gap.x + kClearance < x || gap.x >= bestX) continue;
        bestX = gap.x;
        centre = gap.y;
        pair = i;
    }
    return bestX != std::numeric_limits<float>::max();
}

float FlapwingBot::playerTarget(double now, bool found, float centre, size_t pair, float birdY) {
    if (!found) return birdY;
    if (pair != pair_) {
        // A new gap is the next one: the player turns to it after its reaction time, off by its
        // aim and its timing (a touch late or early is so much height at the climb's speed), or
        // not at all when it overlooks it.
        lastTarget_ = pair_ == SIZE_MAX ? birdY : target_;
        pair_ = pair;
        pairSince_ = now;
        pairOffset_ = dice_.normal(skill_.aimError) + dice_.normal(skill_.timingError * 3.f);
        pairOverlooked_ = dice_.chance(skill_.missChance);
    }
    const bool turned = now - pairSince_ >= static_cast<double>(skill_.reactionSeconds);
    target_ = turned && !pairOverlooked_ ? centre + pairOffset_ : lastTarget_;
    return target_;
}

bool FlapwingBot::givesUp(int score) const {
    if (quotas_.empty() || games_ == 0) return false;
    return score >= quotas_[static_cast<size_t>(games_ - 1) % quotas_.size()];
}

void FlapwingBot::noteEnd(int score) {
    if (overNoted_ || games_ == 0) return;
    overNoted_ = true;
    engine::log("flapwing bot: game " + std::to_string(games_) + " over, score " +
                std::to_string(score));
}

void FlapwingBot::feed(engine::Engine& engine, engine::Input& input) {
    const uint64_t frame = engine.frameCount();
    // Not fed for a while (another scene was up): let go of whatever was held then.
    const bool resumed = lastFrame_ != 0 && frame > lastFrame_ + 1;
    lastFrame_ = frame;
    if (resumed && holding_) {
        release(input);
        pressingStart_ = false;
        return;
    }
    if (pressingStart_) {
        release(input);
        pressingStart_ = false;
        return;
    }

    Bird_GameManager* gm = Bird_GameManager::Instance().get();
    if (!isActiveScene(engine, "Flapwing") || !gm) {
        if (holding_) release(input);
        return;
    }

    switch (gm->GameState()) {
        case Bird_GameState::GAMESTATE_None: {
            if (holding_) {
                release(input);
                return;
            }
            // After a death the panel starts by itself; the bot only presses a waiting panel.
            if (!Pano_GameBase::IsMain) return;
            if (startPressFrame_ != 0 && frame < startPressFrame_ + kStartRetryFrames) return;
            engine::GameObject* button = engine.findByName("Button_StartGame");
            auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
            if (!rect) return;
            press(input, rect->screenRect().center());
            engine::log("flapwing bot: pressing start");
            pressingStart_ = true;
            startPressFrame_ = frame;
            ++startPresses_;
            return;
        }
        case Bird_GameState::GAMESTATE_MENU:
            startPressFrame_ = 0;
            if (holding_) {
                release(input);
                return;
            }
            press(input, playPoint(engine));
            pair_ = SIZE_MAX;
            ++games_;
            overNoted_ = false;
            engine::log("flapwing bot: game " + std::to_string(games_) + " started");
            return;
        case Bird_GameState::GAMESTATE_PLAYING: {
            engine::GameObject* bird = gm->Player.get();
            if (!bird) return;
            const engine::Vec3 p = bird->transform().position();
            float centre = p.y;
            size_t pair = 0;
            bool want = false;
            if (skill_.modelled()) {
                const bool found = nextGapCentre(engine, p.x, centre, pair);
                want = p.y < playerTarget(engine.time(), found, centre, pair, p.y) - kHoldMargin;
            } else {
                want = !givesUp(gm->Score()) && nextGapCentre(engine, p.x, centre, pair) &&
                       p.y < centre - kHoldMargin;
            }
            if (want && !holding_)
                press(input, playPoint(engine));
            else if (!want && holding_)
                release(input);
            return;
        }
        case Bird_GameState::GAMESTATE_END:
            noteEnd(gm->Score());
            if (holding_) release(input);
            return;
    }
}


}  // namespace peepster
