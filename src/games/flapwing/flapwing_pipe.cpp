/*
 * Runs one pipe pair: awake finds its parts, SetUpOrDown applies a difficulty, and leaving the gap
 * trigger plays the sound and adds a point. The pair's local y has two drivers, a random draw or a
 * chain of tweens in which each finished leg starts the opposite one. Difficulty 3 selects the
 * tweens and shuts out the draw.
 */
#include "games/flapwing/flapwing_pipe.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/random.h"
#include "frame/static_date.h"
#include "games/flapwing/flapwing_game_manager.h"

namespace {
constexpr int kGlidingDifficulty = 3;
// A tween's last step can land a rounding step short of its end value; that still counts as
// the end, or the glide would stop there.
constexpr float kEndTolerance = 1e-5f;
}  // namespace

void Bird_Pipe::awake() {
    engine::GameObject* up = gameObject().findChild("pipe_up");
    engine::GameObject* down = gameObject().findChild("pipe_down");
    pipe_up = up ? &up->transform() : nullptr;
    pipe_down = down ? &down->transform() : nullptr;
    boxCollider = getComponent<engine::BoxCollider2D>();
}

void Bird_Pipe::widen(float half) {
    if (engine::Transform* up = pipe_up.get()) {
        engine::Vec3 p = up->localPosition();
        p.y += half;
        up->setLocalPosition(p);
    }
    if (engine::Transform* down = pipe_down.get()) {
        engine::Vec3 p = down->localPosition();
        p.y -= half;
        down->setLocalPosition(p);
    }
    if (engine::BoxCollider2D* box = boxCollider.get()) {
        engine::Vec2 size = box->size();
        size.y += 2.f * half;
        box->setSize(size);
    }
}

void Bird_Pipe::SetUpOrDown(int index) {
    switch (index) {
        case 0:
            widen(0.1f);
            break;
        case 1:
            widen(0.05f);
            break;
        case kGlidingDifficulty: {
            // The glide can only start from an end of the range, so the pair is put at the low one
            // first and its first leg goes up.
            engine::Vec3 p = transform().localPosition();
            p.y = kLowY;
            transform().setLocalPosition(p);
            // A second application restarts the glide instead of running two at once.
            glide_.kill();
            MoveGeneratePosition();
            break;
        }
        default:
            break;
    }
}

void Bird_Pipe::RandomGeneratePosition() {
    // This reads the shared difficulty, not the index given to SetUpOrDown; the two must agree, or
    // a draw would disturb a running glide.
    if (StaticDate::DifficultyID == kGlidingDifficulty) return;
    engine::Vec3 p = transform().localPosition();
    p.y = engine::random().range(kLowY, kHighY);
    transform().setLocalPosition(p);
}

void Bird_Pipe::MoveGeneratePosition() {
    const float y = transform().localPosition().y;
    float to;
    if (y >= kHighY - kEndTolerance)
        to = kLowY;
    else if (y <= kLowY + kEndTolerance)
        to = kHighY;
    else
        return;
    // Each leg draws its own duration, so covering the 0.3 between the ends takes a different
    // speed each time.
    const float seconds = engine::random().range(kGlideMinSeconds, kGlideMaxSeconds);
    // The tween dies with this object, so the callback never outlives the pair.
    glide_ =
        engine::Engine::current().tweens().localMoveY(transform(), to, seconds).onComplete([this] {
            MoveGeneratePosition();
        });
}

void Bird_Pipe::onTriggerExit(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
    if (Bird_GameManager* gm = Bird_GameManager::Instance().get()) gm->Score(gm->Score() + 1);
}
