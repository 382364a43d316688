#include "engine/platform/host_bridge.h"

#include "engine/platform/log.h"

namespace engine {

bool HostBridge::post(HostCall call) {
    const size_t bytes = call.object.size() + call.method.size() + call.arg.size();
    std::lock_guard lock(mutex_);
    if (queuedBytes_ + bytes > kMaxQueuedBytes) return false;
    queuedBytes_ += bytes;
    queue_.push_back(std::move(call));
    queued_.store(true, std::memory_order_release);
    return true;
}

std::vector<HostCall> HostBridge::take() {
    // A call posted while this looks is seen by the next frame.
    if (!queued_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    std::vector<HostCall> out;
    out.swap(queue_);
    queuedBytes_ = 0;
    queued_.store(false, std::memory_order_relaxed);
    return out;
}

void HostBridge::sendToHost(std::string_view message) {
    sent_.emplace_back(message);
    if (!sink_) return;
    try {
        sink_(message);
    } catch (const std::exception& e) {
        // The host's failure must not stop the caller (the run still returns to its idle scene).
        log(std::string("host message delivery failed: ") + e.what());
    }
}

}  // namespace engine
