/*
 * Owns started routines and delayed calls and runs those that are due when advance() is called. A
 * routine runs until it suspends, and resume() then records when it may continue. Ended entries
 * are only marked dead, so indexes hold while routines start or stop others; advance() removes
 * them at its end.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
// Waits count as elapsed within this margin, so that five frames of 0.1 s end a 0.5 s wait.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : records_)
        if (r.handle) r.handle.destroy();
}

// Runs the routine at once up to its first wait, so it may already have ended when the id is
// returned. An empty routine yields the zero id.
RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint64_t id = nextId_++;
    records_.push_back(Record{h, &owner, id});
    resume(records_.size() - 1);
    return RoutineId{id};
}

void Scheduler::resume(size_t index) {
    Routine::Handle h = records_[index].handle;
    records_[index].running = true;
    h.promise().wait = WaitKind::None;
    h.resume();
    // The vector may have grown while the routine ran.
    Record& r = records_[index];
    r.running = false;
    auto& p = h.promise();
    if (p.error) {
        std::exception_ptr e = std::exchange(p.error, nullptr);
        engine_.logException(r.owner, "routine", e);
        finish(r);
        return;
    }
    if (h.done() || r.stopRequested) {
        finish(r);
        return;
    }
    // Remembering the frame keeps a routine from resuming twice in one frame, so even a wait of 0
    // seconds lasts until the next one.
    r.queuedFrame = engine_.frameCount();
    if (p.wait == WaitKind::Seconds) r.resumeAt = engine_.time() + p.seconds;
}

void Scheduler::finish(Record& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
    r.dead = true;
}

void Scheduler::stop(RoutineId id) {
    for (auto& r : records_) {
        if (r.id != id.value || r.dead) continue;
        // Destroying a coroutine while it executes is undefined, so a running one is only flagged
        // and resume() finishes it.
        if (r.running) r.stopRequested = true;  // it is on the stack: end it when it yields
        else finish(r);
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& r : records_) {
        if (r.owner != &owner || r.dead) continue;
        if (r.running) r.stopRequested = true;
        else finish(r);
    }
}

bool Scheduler::running(RoutineId id) const {
    for (const auto& r : records_)
        if (r.id == id.value) return !r.dead;
    return false;
}

void Scheduler::delay(Component& owner, float seconds, std::function<void()> fn) {
    delayed_.push_back(Delayed{&owner, engine_.time() + seconds, std::move(fn)});
}

// A delayed call is dropped without running once its owner is gone.
void Scheduler::ownerGone(const Component& owner) {
    stopAll(owner);
    for (auto& d : delayed_)
        if (d.owner == &owner) d.dead = true;
}

void Scheduler::advance(double now, uint64_t frame) {
    if (records_.empty() && delayed_.empty()) return;
    advancing_ = true;
    // Only the routines present when the step began; those started now wait for the next frame.
    size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        if (r.dead || r.running || r.queuedFrame >= frame) continue;
        WaitKind w = r.handle.promise().wait;
        if (w == WaitKind::Seconds && now + kTimeEpsilon < r.resumeAt) continue;
        resume(i);
    }
    size_t dcount = delayed_.size();
    for (size_t i = 0; i < dcount; ++i) {
        if (delayed_[i].dead || now + kTimeEpsilon < delayed_[i].dueAt) continue;
        // Marked dead and moved out before the call, because the callback may queue more delays
        // and move the vector's elements. Those new entries lie past dcount and wait for a later
        // advance.
        delayed_[i].dead = true;
        auto fn = std::move(delayed_[i].fn);
        Component* owner = delayed_[i].owner;
        engine_.safeCall(owner, "delayed call", fn);
    }
    advancing_ = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(records_, [](const Record& r) { return r.dead; });
    std::erase_if(delayed_, [](const Delayed& d) { return d.dead; });
}

size_t Scheduler::routineCount() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [](const Record& r) { return !r.dead; }));
}

}  // namespace engine
