#pragma once
// Runs the `peepster` program as a child with its three standard streams on pipes: writes the
// whole input, closes stdin, and collects stdout and stderr until the child exits. Every wait
// for a child here has a wall-clock limit, after which the child is killed: a hung child fails
// its test instead of hanging the suite.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline const char* peepsterPath() {
    return PEEPSTER_BINARY_DIR "/src/peepster";
}

struct ChildResult {
    int exitCode = -1;  // -1 when it did not exit normally
    bool timedOut = false;  // killed at the time limit
    std::string out;
    std::string err;

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::vector<std::string> outLines() const { return lines(out); }
    std::vector<std::string> errLines() const { return lines(err); }
};

/// A started child: its id and the parent's ends of its stdin, stdout and stderr pipes.
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
};

/// How a waited-for child ended.
struct Waited {
    int status = 0;       // as waitpid gives it
    bool killed = false;  // still running at the limit, so killed
};

/// Waits for the child `pid` for at most `limitSeconds` of wall time; a child still running then
/// is killed (SIGKILL) and reaped.
inline Waited waitWithLimit(pid_t pid, double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::max(limitSeconds, 0.0)));
    Waited w;
    for (;;) {
        const pid_t r = waitpid(pid, &w.status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return w;
        if (Clock::now() >= deadline) break;
        usleep(5000);
    }
    kill(pid, SIGKILL);
    w.killed = true;
    while (waitpid(pid, &w.status, 0) < 0 && errno == EINTR) {
    }
    return w;
}

/// A folder for the children's data folders, removed with everything in it when the test
/// program exits.
inline const std::string& childDataRoot() {
    struct Root {
        std::string path;
        Root() {
            char name[] = "/tmp/peepster_tests_XXXXXX";
            if (mkdtemp(name)) path = name;
        }
        ~Root() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Root root;
    return root.path;
}

/// Starts peepster with `args` (SDL on its dummy drivers) and its three standard streams on
/// pipes; none when the pipes cannot be made. Its default settings file lies in a fresh folder of
/// its own, so that no run reads what the user's or another test's runs stored (a test that
/// wants a file passes --settings). Ignores SIGPIPE, so a child that dies early
/// cannot take the test with it.
inline std::optional<Child> startPeepster(const std::vector<std::string>& args) {
    std::string dataDir;
    if (!childDataRoot().empty()) {
        dataDir = childDataRoot() + "/run_XXXXXX";
        if (!mkdtemp(dataDir.data())) dataDir.clear();
    }
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!dataDir.empty()) setenv("XDG_DATA_HOME", dataDir.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(peepsterPath()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    return Child{pid, in[1], out[0], err[0]};
}

/// Runs peepster with `args`, writing `chunks` to its stdin one after the other with `pauseMs`
/// of wall time between them (a slow client), then closing it, and collects stdout and stderr.
/// A child still running after `limitSeconds` of wall time is killed (a hung child must not
/// hang the suite).
inline ChildResult runPeepsterPaced(const std::vector<std::string>& args,
                                    const std::vector<std::string>& chunks, int pauseMs,
                                    int limitSeconds = 120) {
    const std::optional<Child> child = startPeepster(args);
    if (!child) return {};
    const pid_t pid = child->pid;
    using Clock = std::chrono::steady_clock;

    ChildResult result;
    size_t chunk = 0, written = 0;
    int inFd = child->in;
    fcntl(inFd, F_SETFL, O_NONBLOCK);
    auto nextWrite = Clock::now();
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        // The slow client pauses before it closes stdin too.
        if (inFd >= 0 && chunk == chunks.size() && Clock::now() >= nextWrite) {
            close(inFd);
            inFd = -1;
        }
        const bool writing = inFd >= 0 && chunk < chunks.size() && Clock::now() >= nextWrite;
        pollfd fds[3] = {{child->out, POLLIN, 0}, {child->err, POLLIN, 0}, {inFd, POLLOUT, 0}};
        const int timeout = inFd >= 0 && !writing ? std::max(1, pauseMs / 4) : 200;
        if (poll(fds, writing ? 3 : 2, timeout) < 0 && errno != EINTR) break;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            bool& open = i == 0 ? outOpen : errOpen;
            if (!open || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0)
                open = false;
            else
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
        }
        if (writing && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const std::string& data = chunks[chunk];
            const ssize_t n = write(inFd, data.data() + written, data.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n < 0 && errno != EAGAIN) written = data.size();
            if (written == data.size()) {
                ++chunk;
                written = 0;
                nextWrite = Clock::now() + std::chrono::milliseconds(pauseMs);
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(child->out);
    close(child->err);
    // A child may close its streams and still not exit: the rest of the limit, and a moment.
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    const Waited w = waitWithLimit(pid, std::max(left, 1.0));
    result.timedOut = result.timedOut || w.killed;
    result.exitCode = WIFEXITED(w.status) ? WEXITSTATUS(w.status) : -1;
    return result;
}

/// Runs peepster with `args`, feeding `input` on stdin at once.
inline ChildResult runPeepster(const std::vector<std::string>& args, const std::string& input = {},
                               int limitSeconds = 120) {
    return runPeepsterPaced(args, input.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{input},
                            0, limitSeconds);
}

}  // namespace test_support
