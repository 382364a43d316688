#pragma once
// Tweens: a value driven from its start to an end over a duration, eased (ease-out quadratic by
// default), optionally looping without end, with a completion callback. Each tween is bound to a
// target object and dies with it. Records live in a reused pool, so a running game makes no
// allocation per tween unless it attaches a callback that does not fit std::function's buffer.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/easing.h"

namespace engine {

class Tweens;

/// Handle to a running tween for chained set-up: `tweens.moveX(t, 3, 0.2f).setLoops(-1)`.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* owner, uint32_t index, uint32_t generation) : owner_(owner), index_(index), gen_(generation) {}
    TweenHandle& setEase(Ease e);
    /// -1 loops without end (restarting from the start value); 1 plays once.
    TweenHandle& setLoops(int loops);
    /// Called once when the tween ends (never for endless loops).
    TweenHandle& onComplete(std::function<void()> fn);
    /// Stops the tween where it is, without its completion call.
    void kill();
    bool active() const;

private:
    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

class Tweens {
public:
    enum class Property { PositionX, PositionY, LocalPositionX, LocalPositionY, LocalScale, Custom };

    /// World x of `t` to `to` over `seconds`.
    TweenHandle moveX(Transform& t, float to, float seconds);
    /// World y of `t` to `to` over `seconds`.
    TweenHandle moveY(Transform& t, float to, float seconds);
    TweenHandle localMoveX(Transform& t, float to, float seconds);
    TweenHandle localMoveY(Transform& t, float to, float seconds);
    /// Local scale to `to`.
    TweenHandle scale(Transform& t, Vec3 to, float seconds);
    /// Any value: `apply(progress)` gets the eased progress in [0, 1] every frame; the tween dies
    /// with `target`.
    TweenHandle custom(GameObject& target, float seconds, std::function<void(float)> apply);

    /// Frame step with scaled frame time.
    void advance(float dt);
    /// Kills every tween whose target is `object`.
    void killTarget(const GameObject& object);
    size_t activeCount() const;

private:
    friend class TweenHandle;
    struct Record {
        Ref<GameObject> target;
        Property property = Property::Custom;
        Vec3 from, to;
        float duration = 0.f;
        float elapsed = 0.f;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        uint32_t generation = 1;
        bool active = false;
        std::function<void(float)> apply;
        std::function<void()> complete;
    };
    uint32_t add(GameObject& target, Property p, Vec3 from, Vec3 to, float seconds);
    TweenHandle handle(uint32_t index) { return TweenHandle(this, index, records_[index].generation); }
    void applyAt(Record& r, float progress);
    Record* find(uint32_t index, uint32_t generation);

    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    // Live tweens in the order they were started (slot and generation): they advance in that
    // order, so that of two tweens on one value the newer one has the last word, whichever slot
    // each took.
    struct Started {
        uint32_t index, generation;
    };
    std::vector<Started> order_;
    bool advancing_ = false;  // the order is being walked: entries stay where they are
};

}  // namespace engine
