#include "engine/render/draw_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {
namespace {

constexpr long kParallelPixels = 1L << 16;
constexpr int kMaxThreads = 64;

// The threads beyond the caller, parked between jobs. One job at a time: blits come from the
// one thread that renders.
class Pool {
public:
    ~Pool() { resize(0); }

    int workers() const { return static_cast<int>(threads_.size()); }

    void resize(int workers) {
        if (workers == static_cast<int>(threads_.size())) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
            ++generation_;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        quit_ = false;
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    void run(int first, int last, void (*body)(void*, int, int), void* context) {
        Job job{body, context, first, last - first, std::min(last - first, (workers() + 1) * 2), 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job.generation = ++generation_;
            job_ = job;
            left_ = job.bands;
            ticket_.store(static_cast<uint64_t>(job.generation) << 32);
        }
        wake_.notify_all();
        take(job);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return left_ == 0; });
    }

private:
    struct Job {
        void (*body)(void*, int, int);
        void* context;
        int first, rows, bands;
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
            const int y0 =
                job.first + static_cast<int>(static_cast<long>(job.rows) * b / job.bands);
            const int y1 =
                job.first + static_cast<int>(static_cast<long>(job.rows) * (b + 1) / job.bands);
            job.body(job.context, y0, y1);
            ++finished;
            t = ticket_.load();
        }
        if (finished) {
            std::lock_guard<std::mutex> lock(mutex_);
            left_ -= finished;
            if (left_ == 0) done_.notify_one();
        }
    }

    void work() {
        uint32_t seen = 0;
        for (;;) {
            Job job{};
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
    std::condition_variable wake_, done_;
    uint32_t generation_ = 0;
    bool quit_ = false;
    Job job_{};
    int left_ = 0;
    std::atomic<uint64_t> ticket_{0};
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
    if (n <= 1 || pixels < kParallelPixels || last - first < 2) {
        if (last > first) body(context, first, last);
        return;
    }
    if (pool().workers() != n - 1) pool().resize(n - 1);
    pool().run(first, last, body, context);
}

}  // namespace engine::detail
