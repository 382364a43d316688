#include "engine/render/draw_threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {
namespace {

// Below these a blit stays on the caller: a sleeping thread takes 20-40 us to wake, and waking
// it costs the caller a system call, so only large blits wake the threads. They then wait for
// the next job awhile before they sleep (see Pool::awhile), and while every one is waiting a job
// is taken within a microsecond: a smaller blit that follows (the HUD's after the raster) is
// worth splitting from a few thousand pixels up.
constexpr long kWakePixels = 1L << 16;
constexpr long kParallelPixels = 1L << 13;
constexpr int kMaxThreads = 64;
// How long a thread waits for the next job before it sleeps: longer than the step and the
// small draws between one frame's jobs and the next's take when frames come back to back, far
// shorter than a frame at 60 Hz.
constexpr auto kSpin = std::chrono::microseconds(150);
// Bands are taken as threads come free, largest first: each is half of what is left over the
// threads, down to a sixteenth of a thread's share, so that the last ones (which the others
// wait on) are short while few bands are handed out in all.
constexpr int kMaxBands = 128;

// The threads beyond the caller, parked between jobs. One job at a time: blits come from the
// one thread that renders.
class Pool {
public:
    ~Pool() { resize(0); }

    int workers() const { return static_cast<int>(threads_.size()); }
    // Every worker is waiting for a job without sleeping.
    bool awake() const { return waiting_.load(std::memory_order_relaxed) >= workers(); }

    void resize(int workers) {
        if (workers == static_cast<int>(threads_.size())) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
            ++generation_;
            posted_.store(generation_);
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        quit_ = false;
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    void run(int first, int last, void (*body)(void*, int, int), void* context) {
        const int rows = last - first, threads = workers() + 1;
        Job job{body, context, 0, 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const int least = std::max(1, rows / (threads * 16));
            int b = 0;
            edges_[0] = first;
            for (int at = first; at < last;) {
                const int left = last - at;
                int size = std::max(least, (left + 2 * threads - 1) / (2 * threads));
                if (b == kMaxBands - 1) size = left;
                at += std::min(size, left);
                edges_[++b] = at;
            }
            job.bands = b;
            job.generation = ++generation_;
            job_ = job;
            left_ = job.bands;
            ticket_.store(static_cast<uint64_t>(job.generation) << 32);
            posted_.store(job.generation);
        }
        wake_.notify_all();
        take(job);
        // The last bands are being drawn: a sleep would cost more than they take.
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (int i = 0; left_.load(std::memory_order_acquire) != 0; ++i) {
            pause();
            if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until)
                std::this_thread::yield();
        }
    }

private:
    struct Job {
        void (*body)(void*, int, int);
        void* context;
        int bands;
        uint32_t generation;
    };

    // Draws bands of `job` until none is left. The ticket holds the job's generation beside
    // the next band, so a thread that wakes late never takes a band of a later job.
    void take(const Job& job) {
        int finished = 0;
        for (uint64_t t = ticket_.load(); (t >> 32) == job.generation;) {
            const auto b = static_cast<int>(t & 0xFFFFFFFFu);
            if (b >= job.bands) break;
            if (!ticket_.compare_exchange_weak(t, t + 1)) continue;
            // The job's bands stay put until every one is drawn.
            job.body(job.context, edges_[b], edges_[b + 1]);
            ++finished;
            t = ticket_.load();
        }
        if (finished) left_.fetch_sub(finished, std::memory_order_acq_rel);
    }

    // Returns when a job (or the call to quit) is posted after `seen`, or after kSpin.
    void awhile(uint32_t seen) {
        waiting_.fetch_add(1, std::memory_order_relaxed);
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (bool posted = false; !posted;) {
            for (int i = 0; i < 64 && !posted; ++i) {
                posted = posted_.load(std::memory_order_acquire) != seen;
                pause();
            }
            if (std::chrono::steady_clock::now() >= until) break;
        }
        waiting_.fetch_sub(1, std::memory_order_relaxed);
    }

    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    void work() {
        uint32_t seen = 0;
        for (;;) {
            Job job{};
            awhile(seen);
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                if (quit_) return;
                job = job_;
            }
            take(job);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint32_t generation_ = 0;
    bool quit_ = false;
    Job job_{};
    std::atomic<int> left_{0};  // bands of the job not yet drawn
    std::atomic<uint64_t> ticket_{0};
    std::atomic<uint32_t> posted_{0};  // generation_, read without the lock while waiting
    std::atomic<int> waiting_{0};      // workers in awhile
    std::array<int, kMaxBands + 1> edges_{};  // the job's bands: rows [edges_[b], edges_[b + 1])
};

std::atomic<int> threadCount{1};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void setDrawThreads(int n) {
    n = std::clamp(n, 1, kMaxThreads);
    threadCount.store(n);
    // The workers are made when first needed and go when fewer are wanted.
    if (pool().workers() > n - 1) pool().resize(n - 1);
}

int drawThreads() {
    return threadCount.load();
}

void runRowBands(int first, int last, long pixels, void (*body)(void*, int, int), void* context) {
    const int n = threadCount.load(std::memory_order_relaxed);
    if (n <= 1 || pixels < kParallelPixels || last - first < 2 ||
        (pixels < kWakePixels && !pool().awake())) {
        if (last > first) body(context, first, last);
        return;
    }
    if (pool().workers() != n - 1) pool().resize(n - 1);
    pool().run(first, last, body, context);
}

}  // namespace engine::detail
