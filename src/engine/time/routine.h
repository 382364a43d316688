#pragma once
// Timed routines: C++20 coroutines started on a component. A routine waits with
// `co_await waitSeconds(s)` (scaled time) or `co_await nextFrame()`, and ends with its body.
//
//   engine::Routine Bird::gameEnd() {
//       hitSound->play();
//       co_await engine::waitSeconds(hitSound->clipLength());
//       ...
//   }
//   startRoutine(gameEnd());

#if __has_include(<coroutine>)
#include <coroutine>
#else
// Emscripten's libc++ has the coroutine types only under std::experimental.
#include <experimental/coroutine>
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

/// Identifies one started routine (0 is none).
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// What a routine waits for at its current step.
enum class WaitKind { None, Seconds, NextFrame };

/// The coroutine type of timed routines. Move-only; hand it to Component::startRoutine.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Routine frames come and go all the time (one per hidden platform, per death...), so
        // they are recycled instead of going back to the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Awaitable: wait `seconds` of scaled time; resumes on the first frame at which they have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Awaitable: wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace engine
