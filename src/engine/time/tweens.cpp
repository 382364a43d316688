#include "engine/time/tweens.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// A failing completion callback is logged and abandoned; the other tweens go on.
void runGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log(std::string("exception in tween callback: ") + e.what());
    } catch (...) {
        log("exception in tween callback: unknown exception");
    }
}
}  // namespace

TweenHandle& TweenHandle::setEase(Ease e) {
    if (auto* r = owner_ ? owner_->find(index_, gen_) : nullptr) r->ease = e;
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops) {
    if (auto* r = owner_ ? owner_->find(index_, gen_) : nullptr) r->loops = loops;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto* r = owner_ ? owner_->find(index_, gen_) : nullptr) r->complete = std::move(fn);
    return *this;
}

void TweenHandle::kill() {
    if (auto* r = owner_ ? owner_->find(index_, gen_) : nullptr) {
        r->active = false;
        r->apply = nullptr;
        r->complete = nullptr;
        ++r->generation;
        owner_->free_.push_back(index_);
    }
}

bool TweenHandle::active() const { return owner_ && owner_->find(index_, gen_) != nullptr; }

Tweens::Record* Tweens::find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return (r.active && r.generation == generation) ? &r : nullptr;
}

uint32_t Tweens::add(GameObject& target, Property p, Vec3 from, Vec3 to, float seconds) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // Room for every record to die at once, so that a kill during play never allocates;
        // and in the order, for every record to end and start again within one advance (a
        // completion that starts the next leg, as gliding pipes do).
        free_.reserve(records_.capacity());
        order_.reserve(2 * records_.capacity());
    }
    if (order_.size() == order_.capacity() && !advancing_) {
        // Tweens killed since the last advance still sit in the order: make room from them.
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [&](const Started& s) { return !find(s.index, s.generation); }),
                     order_.end());
    }
    Record& r = records_[index];
    uint32_t gen = r.generation;
    r = Record{};
    r.generation = gen;
    r.target = &target;
    r.property = p;
    r.from = from;
    r.to = to;
    r.duration = std::max(seconds, 0.f);
    r.active = true;
    order_.push_back({index, gen});
    return index;
}

TweenHandle Tweens::moveX(Transform& t, float to, float seconds) {
    float x = t.position().x;
    return handle(add(t.gameObject(), Property::PositionX, {x, 0, 0}, {to, 0, 0}, seconds));
}

TweenHandle Tweens::moveY(Transform& t, float to, float seconds) {
    float y = t.position().y;
    return handle(add(t.gameObject(), Property::PositionY, {y, 0, 0}, {to, 0, 0}, seconds));
}

TweenHandle Tweens::localMoveX(Transform& t, float to, float seconds) {
    float x = t.localPosition().x;
    return handle(add(t.gameObject(), Property::LocalPositionX, {x, 0, 0}, {to, 0, 0}, seconds));
}

TweenHandle Tweens::localMoveY(Transform& t, float to, float seconds) {
    float y = t.localPosition().y;
    return handle(add(t.gameObject(), Property::LocalPositionY, {y, 0, 0}, {to, 0, 0}, seconds));
}

TweenHandle Tweens::scale(Transform& t, Vec3 to, float seconds) {
    return handle(add(t.gameObject(), Property::LocalScale, t.localScale(), to, seconds));
}

TweenHandle Tweens::custom(GameObject& target, float seconds, std::function<void(float)> apply) {
    uint32_t index = add(target, Property::Custom, {}, {1, 0, 0}, seconds);
    records_[index].apply = std::move(apply);
    return handle(index);
}

void Tweens::applyAt(Record& r, float progress) {
    GameObject* o = r.target.get();
    if (!o) return;
    Transform& t = o->transform();
    // The end value is set exactly, so that code comparing against it sees it.
    auto lerp = [&](float a, float b) { return progress >= 1.f ? b : a + (b - a) * progress; };
    switch (r.property) {
        case Property::PositionX: { Vec3 p = t.position(); p.x = lerp(r.from.x, r.to.x); t.setPosition(p); break; }
        case Property::PositionY: { Vec3 p = t.position(); p.y = lerp(r.from.x, r.to.x); t.setPosition(p); break; }
        case Property::LocalPositionX: { Vec3 p = t.localPosition(); p.x = lerp(r.from.x, r.to.x); t.setLocalPosition(p); break; }
        case Property::LocalPositionY: { Vec3 p = t.localPosition(); p.y = lerp(r.from.x, r.to.x); t.setLocalPosition(p); break; }
        case Property::LocalScale:
            t.setLocalScale({lerp(r.from.x, r.to.x), lerp(r.from.y, r.to.y), lerp(r.from.z, r.to.z)});
            break;
        case Property::Custom:
            if (r.apply) r.apply(progress);
            break;
    }
}

void Tweens::advance(float dt) {
    // Callbacks may start tweens (appended to the order, to run from the next frame on), so
    // walk by position over the current length.
    const size_t count = order_.size();
    advancing_ = true;
    for (size_t k = 0; k < count; ++k) {
        const Started started = order_[k];
        if (!find(started.index, started.generation)) continue;
        const uint32_t i = started.index;
        if (!records_[i].target.alive()) {
            TweenHandle(this, i, records_[i].generation).kill();
            continue;
        }
        Record& r = records_[i];
        r.elapsed += dt;
        bool finished = r.duration <= 0.f || r.elapsed >= r.duration;
        if (finished && r.loops < 0) {
            // Endless loop: restart from the start value, carrying the overshoot.
            r.elapsed = r.duration > 0.f ? std::fmod(r.elapsed, r.duration) : 0.f;
            applyAt(r, ease(r.ease, r.duration > 0.f ? r.elapsed / r.duration : 1.f));
            continue;
        }
        if (finished && r.loops > 1) {
            --r.loops;
            r.elapsed -= r.duration;
            applyAt(r, ease(r.ease, r.elapsed / r.duration));
            continue;
        }
        applyAt(r, finished ? 1.f : ease(r.ease, r.elapsed / r.duration));
        if (finished) {
            auto complete = std::move(records_[i].complete);
            TweenHandle(this, i, records_[i].generation).kill();
            if (complete) runGuarded(complete);
        }
    }
    advancing_ = false;
    // Drop what has ended, keeping the order (no allocation: the vector only shrinks).
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [&](const Started& s) { return !find(s.index, s.generation); }),
                 order_.end());
}

void Tweens::killTarget(const GameObject& object) {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].active && records_[i].target.rawObject() == &object)
            TweenHandle(this, static_cast<uint32_t>(i), records_[i].generation).kill();
}

size_t Tweens::activeCount() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.active; }));
}

}  // namespace engine
