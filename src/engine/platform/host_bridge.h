#pragma once
// The bridge to the host application: calls from the host (object name, method name, one text
// argument) are queued from any thread and delivered on the main thread at the next frame;
// messages to the host go out through a callback.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One call of the host: `method` of every component that has it on the object named `object`.
struct HostCall {
    std::string object;
    std::string method;
    std::string arg;
};

class HostBridge {
public:
    using MessageSink = std::function<void(std::string_view message)>;

    /// The most bytes (object, method and argument together) the queue holds between two
    /// frames: a host that posts without stepping is refused instead of filling the memory.
    static constexpr size_t kMaxQueuedBytes = size_t{64} << 20;

    /// Queues a call for the next frame. Thread-safe. False (nothing queued) when the queue
    /// already holds kMaxQueuedBytes.
    bool post(HostCall call);
    /// Takes every queued call, in arrival order (main thread).
    std::vector<HostCall> take();
    /// Whether a call waits (a call being posted right now may be seen only next time).
    bool pending() const { return queued_.load(std::memory_order_acquire); }
    /// Sends a text message to the host. A missing receiver is not an error.
    void sendToHost(std::string_view message);
    /// Where messages to the host go (not thread-bound; called on the main thread).
    void setMessageSink(MessageSink sink) { sink_ = std::move(sink); }
    /// Every message sent so far (for tests and the command line).
    const std::vector<std::string>& sent() const { return sent_; }

private:
    std::mutex mutex_;
    std::vector<HostCall> queue_;
    size_t queuedBytes_ = 0;
    // Set with the queue under the lock; lets a frame without calls skip the lock.
    std::atomic<bool> queued_{false};
    MessageSink sink_;
    std::vector<std::string> sent_;
};

}  // namespace engine
