#include "engine/platform/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink hostSink;
    bool toStderr = true;
    bool capturing = false;
    std::vector<std::string> capture;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(std::string_view line) {
    // A line is copied only to take out its newlines: most have none, and then logging
    // allocates nothing unless a capture or the host keeps it.
    std::string copy;
    std::string_view text = line;
    if (line.find('\n') != std::string_view::npos) {
        copy.assign(line);
        std::replace(copy.begin(), copy.end(), '\n', ' ');
        text = copy;
    }
    LogState& s = state();
    Log::Sink sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (s.capturing) s.capture.emplace_back(text);
        sink = s.hostSink;
    }
    // The host callback runs outside the lock so that it may log in turn.
    if (sink) sink(text);
}

void Log::setHostSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().hostSink = std::move(sink);
}

void Log::setStderr(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

void Log::startCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = true;
    state().capture.clear();
}

std::vector<std::string> Log::stopCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = false;
    return std::move(state().capture);
}

std::vector<std::string> Log::captured() {
    std::lock_guard lock(state().mutex);
    return state().capture;
}

bool Log::capturedLine(std::string_view line) { return capturedCount(line) > 0; }

int Log::capturedCount(std::string_view line) {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(std::count(state().capture.begin(), state().capture.end(), line));
}

bool LogCapture::contains(std::string_view part) const {
    for (const auto& l : lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace engine
