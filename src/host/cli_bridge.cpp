// `peepster bridge`: a host on the other end of two pipes.
//
// stdin: one line each, at most LineReader::kMaxLine (1 MiB) bytes:
//   - a host call {"object": "GameRoot", "method": "...", "arg": "...", "at": 12.5}; "object"
//     defaults to "GameRoot", "arg" to "" (an arg that is not a string is passed as its JSON
//     text, so a configuration may be sent as an object); "at", optional, holds the call until
//     the simulated clock reaches that many seconds;
//   - a clock line {"advance": 2.5}: runs that much simulated time, then writes the marker
//     "\advanced <clock>" on stdout (<clock> in seconds, three decimals). No message line can
//     look like it: in a message line a back-slash is always followed by another, "n" or "r".
//   - a state line {"state": true}: writes the marker "\state <json>" (the training state:
//     TrainingStateJson) on stdout at once, in its turn;
//   Lines are taken in order: a line waits until the one before it (an "at" or an advance) is
//   done, and no more than kMaxReadAhead lines are read ahead of it. Blank lines are skipped.
//   "advance" and "at" go up to kMaxSeconds (a day); a line nested deeper than 64 is refused.
//   A closed stdout ends the run as a closed stdin after --seconds would, report written.
//   With --states a state marker is also written after every frame in which the state's
//   revision went up (a scene came up, a game started or ended...).
// stdout: every message to the host, one per line, exactly as sent except that a back-slash,
// newline or carriage return inside it is written as \\, \n or \r; and the markers.
// stderr: "scene: <name>" whenever the active scene changes, "error: line N: <why>" for a line
// that is refused (nothing else happens for it), and the log as "log: <line>" with --log.
//
// Headless, the simulated clock never runs ahead of the client: while stdin is open and no line
// waits for the clock, no frame runs; frames (1/fps simulated seconds each) run only for an "at"
// or an advance, and after stdin closes, for --seconds more seconds and at least until every
// call read has been delivered. So the same lines give the same run, byte for byte, however fast
// or slowly they are written. With --realtime, or in a window, frames run all the time at the
// wall clock's pace and input is taken before each frame as it comes.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/platform/json_limits.h"
#include "engine/render/view.h"
#include "host/bot_registry.h"
#include "host/cli_common.h"
#include "host/game_catalog.h"
#include "host/line_reader.h"
#include "host/module.h"

namespace peepster {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex outputMutex;
// Set once a write to stdout fails (the host closed its end): the run ends at the next frame.
std::atomic<bool> stdoutGone{false};

void writeLine(FILE* stream, std::string_view text) {
    std::lock_guard lock(outputMutex);
    if (stream == stdout && stdoutGone.load()) return;
    const bool ok = std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                    std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
    if (!ok && stream == stdout) stdoutGone.store(true);
}

/// The largest "advance" and "at", in simulated seconds (a day): a run's frames cost real time,
/// so a larger value would keep the bridge busy for hours without a way to stop it.
constexpr double kMaxSeconds = 86400.0;
/// Lines read ahead of the one being run: while a line waits for the clock the bridge reads no
/// more than this, so that a client writing ahead fills its pipe instead of the bridge's memory
/// (at most this many lines of LineReader::kMaxLine bytes each).
constexpr size_t kMaxReadAhead = 8;

/// One line of input: a host call (maybe held until `at`), a clock advance, or a refused line
/// (its error is written in its turn, so that it lands at the same place in every run).
struct Item {
    std::string error;
    bool advance = false;
    bool state = false;
    double seconds = 0.0;  // advance: how long; call: the "at" time, or -1 for none
    std::string object;
    std::string method;
    std::string arg;
};

/// A number of seconds from 0 to kMaxSeconds from `value`, or none.
std::optional<double> secondsValue(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double s = value.get<double>();
    if (!std::isfinite(s) || s < 0.0 || s > kMaxSeconds) return std::nullopt;
    return s;
}

std::string secondsRule(const char* key) {
    char text[96];
    std::snprintf(text, sizeof text, "\"%s\" must be a number of seconds from 0 to %.0f", key,
                  kMaxSeconds);
    return text;
}

/// One stdin line as an item, or the reason it is not one.
std::optional<Item> parseLine(const std::string& line, std::string* error) {
    nlohmann::json j = engine::parseJsonWithin(line, engine::kMaxJsonMessage, error);
    if (j.is_discarded()) return std::nullopt;
    if (!j.is_object()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    Item item;
    if (j.contains("state")) {
        if (j.contains("method") || j.contains("advance")) {
            *error = "a state line asks for the state only";
            return std::nullopt;
        }
        item.state = true;
        return item;
    }
    if (auto advance = j.find("advance"); advance != j.end()) {
        if (j.contains("method")) {
            *error = "a line is either a host call or an advance, not both";
            return std::nullopt;
        }
        const std::optional<double> s = secondsValue(*advance);
        if (!s) {
            *error = secondsRule("advance");
            return std::nullopt;
        }
        item.advance = true;
        item.seconds = *s;
        return item;
    }
    auto method = j.find("method");
    if (method == j.end() || !method->is_string() ||
        method->get_ref<const std::string&>().empty()) {
        *error = "\"method\" must be a non-empty string";
        return std::nullopt;
    }
    item.method = method->get<std::string>();
    item.object = std::string(kHostObject);
    if (auto object = j.find("object"); object != j.end()) {
        if (!object->is_string()) {
            *error = "\"object\" must be a string";
            return std::nullopt;
        }
        if (!object->get_ref<const std::string&>().empty())
            item.object = object->get<std::string>();
    }
    item.seconds = -1.0;
    if (auto at = j.find("at"); at != j.end() && !at->is_null()) {
        const std::optional<double> s = secondsValue(*at);
        if (!s) {
            *error = secondsRule("at");
            return std::nullopt;
        }
        item.seconds = *s;
    }
    if (auto arg = j.find("arg"); arg != j.end() && !arg->is_null())
        item.arg = arg->is_string()
                       ? arg->get<std::string>()
                       : arg->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return item;
}

std::string stateMarker(const Module& module) {
    return "\\state " + TrainingStateJson(module.state());
}

std::string advanceMarker(double clock) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\\advanced %.3f", clock);
    return buf;
}

/// Reads stdin on the frame thread, one line at a time while `room` says the queue takes more:
/// what was read and not yet split stays here (at most one read's worth), the rest in the pipe.
class Input {
public:
    Input(LineReader::Sink sink, std::function<bool()> room)
        : sink_(std::move(sink)), room_(std::move(room)) {}

    bool closed() const { return closed_; }

    /// Takes lines that have arrived while there is room; when `wait` and nothing came of the
    /// bytes at hand, blocks until something arrives or stdin closes.
    void pump(bool wait) {
        // Large reads keep a huge line cheap; the reader itself is linear in what it is fed.
        static constexpr size_t kChunk = 64 * 1024;
        bool waited = false;
        while (!closed_ && room_()) {
            if (offset_ < buffer_.size()) {
                // One line at a time, so that the room is looked at between lines.
                const std::string_view rest(buffer_.data() + offset_, buffer_.size() - offset_);
                const size_t nl = rest.find('\n');
                const size_t take = nl == std::string_view::npos ? rest.size() : nl + 1;
                reader_.feed(rest.substr(0, take), sink_);
                offset_ += take;
                if (nl != std::string_view::npos) waited = true;  // a line came: no blocking
                continue;
            }
            pollfd fd{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&fd, 1, wait && !waited ? -1 : 0);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return;
            waited = true;
            buffer_.resize(kChunk);
            const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                buffer_.clear();
                offset_ = 0;
                continue;
            }
            if (n <= 0) {
                buffer_.clear();
                offset_ = 0;
                reader_.finish(sink_);
                closed_ = true;
                return;
            }
            buffer_.resize(static_cast<size_t>(n));
            offset_ = 0;
        }
    }

private:
    LineReader reader_;
    LineReader::Sink sink_;
    std::function<bool()> room_;
    std::string buffer_;
    size_t offset_ = 0;
    bool closed_ = false;
};

}  // namespace

int bridgeCommand(const BridgeOptions& o) {
    // A host that goes away must not kill the bridge before the report is written: a write to
    // a closed pipe fails with EPIPE instead, and ends the run.
    std::signal(SIGPIPE, SIG_IGN);
    stdoutGone.store(false);
    bool headless = o.headless || !displayAvailable();
    std::unique_ptr<engine::WindowView> window;
    if (!headless) {
        window = engine::WindowView::open("Peepster bridge", o.width, o.height, false);
        headless = !window;
    }
    // Headless and not paced: the clock moves only when the client asks it to.
    const bool lockstep = headless && !o.realtime;

    const bool reporting = !o.report.empty();
    ModuleConfig mc;
    mc.width = o.width;
    mc.height = o.height;
    mc.seed = o.seed;
    mc.settingsPath = settingsPathFor(o.settings);
    mc.audio = !headless;
    mc.logToStderr = false;
    if (o.log)
        mc.onLog = [](std::string_view line) { writeLine(stderr, "log: " + std::string(line)); };
    Module* live = nullptr;
    mc.onMessage = [&](std::string_view message) {
        writeLine(stdout, escapeLine(message));
        // The run has ended by the time its end message goes out.
        if (reporting && live) writeReportFile(o.report, live->report());
    };
    if (o.states)
        mc.onState = [&](const TrainingState& state) {
            writeLine(stdout, "\\state " + TrainingStateJson(state));
        };
    auto module = Module::create(mc);
    if (!module) return 2;
    module->setDrawThreads(o.threads);
    live = module.get();
    if (reporting && !writeReportFile(o.report, module->report())) return 2;
    if (window) {
        module->setScreen(window->width(), window->height(), false);
        module->attachView(window.get());
    }
    BotSwitch bots;
    if (o.bot || !o.botSkill.empty()) {
        registerAllBots(BotSkill::byName(o.botSkill, o.seed).value_or(BotSkill{}));
        module->engine().input().setSource(&bots);
    }

    std::deque<Item> waiting;
    Input input(
        [&](LineReader::Line line) {
        const std::string where = "error: line " + std::to_string(line.number) + ": ";
        if (line.tooLong) {
            waiting.push_back(
                {where + "longer than " + std::to_string(LineReader::kMaxLine) + " bytes"});
            return;
        }
        std::string& text = line.text;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) return;
        std::string error;
        if (std::optional<Item> item = parseLine(text, &error))
            waiting.push_back(std::move(*item));
        else
            waiting.push_back({where + error});
        },
        [&] { return waiting.size() < kMaxReadAhead; });

    ScreenshotWriter shots(o.screenshots);
    const double dt = 1.0 / o.fps;
    constexpr double kEpsilon = 1e-9;
    std::string scene;
    uint64_t frame = 0;
    double clock = 0.0;  // simulated seconds
    double nextShot = 1.0;
    std::optional<double> advanceTo;
    std::optional<double> closedAt;
    const auto start = Clock::now();
    auto last = start;

    auto runFrame = [&]() -> bool {
        if (window) {
            if (!window->pollEvents(module->engine())) return false;
            const auto now = Clock::now();
            module->step(window->minimised() ? 0.0
                                             : std::chrono::duration<double>(now - last).count());
            last = now;
            clock = module->engine().time();
        } else {
            module->step(dt);
            // Counted in frames, so that the clock does not drift from the sum of steps.
            clock = static_cast<double>(frame + 1) * dt;
        }
        ++frame;
        if (std::string active = module->activeScene(); active != scene) {
            scene = active;
            writeLine(stderr, "scene: " + scene);
        }
        if (clock + kEpsilon >= nextShot) {
            shots.write(*module);
            nextShot += 1.0;
        }
        if (o.realtime && !window) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(clock)));
        } else if (window) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };

    for (;;) {
        // A host that closed its end of stdout reads nothing more: the run ends, reported.
        if (stdoutGone.load()) {
            writeLine(stderr, "error: stdout closed, ending the run");
            break;
        }
        // Lockstep waits for the client when there is nothing to run for.
        input.pump(lockstep && waiting.empty());
        while (!waiting.empty()) {
            Item& item = waiting.front();
            if (!item.error.empty()) {
                writeLine(stderr, item.error);
            } else if (item.state) {
                writeLine(stdout, stateMarker(*module));
            } else if (item.advance) {
                if (!advanceTo) advanceTo = clock + item.seconds;
                if (clock + kEpsilon < *advanceTo) break;
                writeLine(stdout, advanceMarker(clock));
                advanceTo.reset();
            } else {
                if (clock + kEpsilon < item.seconds) break;
                module->hostCall(item.object, item.method, item.arg);
            }
            waiting.pop_front();
        }
        if (waiting.empty() && input.closed()) {
            if (!closedAt) closedAt = clock;
            const bool delivered = !module->engine().host().pending();
            if (frame > 0 && delivered && clock + kEpsilon >= *closedAt + o.seconds) break;
        } else if (waiting.empty() && lockstep) {
            continue;  // nothing to run for until the client writes again
        }
        if (!runFrame()) break;
    }
    const bool reported = !reporting || writeReportFile(o.report, module->report());
    module->engine().input().setSource(nullptr);
    module->attachView(nullptr);
    live = nullptr;
    module.reset();
    window.reset();
    return reported ? 0 : 2;
}

}  // namespace peepster
