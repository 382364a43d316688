#pragma once
// Owner of every timed routine and delayed call. Both are bound to a component and die with it
// (routines also stop when its object is deactivated).

#include <functional>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `routine` on `owner` and runs its first step now.
    RoutineId start(Component& owner, Routine routine);
    /// Stops one routine (no effect if it has ended).
    void stop(RoutineId id);
    /// Stops every routine started on `owner`.
    void stopAll(const Component& owner);
    /// True while the routine has not ended.
    bool running(RoutineId id) const;
    /// Calls `fn` after `seconds` of scaled time, unless `owner` is gone by then.
    void delay(Component& owner, float seconds, std::function<void()> fn);
    /// Forgets everything bound to `owner` (it is being destroyed).
    void ownerGone(const Component& owner);
    /// Frame step: resumes routines whose wait is over, then fires due delayed calls.
    void advance(double now, uint64_t frame);
    /// Routines alive now (for tests and diagnostics).
    size_t routineCount() const;

private:
    struct Record {
        Routine::Handle handle;
        Component* owner;
        uint64_t id;
        double resumeAt = 0.0;
        uint64_t queuedFrame = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };
    struct Delayed {
        Component* owner;
        double dueAt;
        std::function<void()> fn;
        bool dead = false;
    };

    void resume(size_t index);
    void finish(Record& r);
    void compact();

    Engine& engine_;
    std::vector<Record> records_;
    std::vector<Delayed> delayed_;
    uint64_t nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine
