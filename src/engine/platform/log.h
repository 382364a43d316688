#pragma once
// The module's log: plain UTF-8 text lines to stderr, to a capture that tests read, and to the
// host's log callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes one line to every sink. Thread-safe; the line must not contain a newline of its own
/// (embedded newlines are replaced by spaces so that one call stays one line).
void log(std::string_view line);

/// Process-wide log sinks. Tests and the host set them; nothing else does.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Sets the host callback (empty function to clear). Lines keep going to stderr too.
    static void setHostSink(Sink sink);
    /// Turns writing to stderr on or off (on by default; tests and benchmarks turn it off).
    static void setStderr(bool enabled);
    /// Starts (or restarts) capturing lines into memory.
    static void startCapture();
    /// Stops capturing and returns what was captured.
    static std::vector<std::string> stopCapture();
    /// The lines captured so far (a copy).
    static std::vector<std::string> captured();
    /// True if a captured line equals `line` exactly.
    static bool capturedLine(std::string_view line);
    /// How many captured lines equal `line` exactly.
    static int capturedCount(std::string_view line);
};

/// RAII capture for tests: captures from construction to destruction.
class LogCapture {
public:
    LogCapture() { Log::startCapture(); }
    ~LogCapture() { Log::stopCapture(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const { return Log::captured(); }
    bool has(std::string_view line) const { return Log::capturedLine(line); }
    int count(std::string_view line) const { return Log::capturedCount(line); }
    /// True if some captured line contains `part`.
    bool contains(std::string_view part) const;
};

}  // namespace engine
