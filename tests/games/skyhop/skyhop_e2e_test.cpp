// A whole Skyhop training run through the real `peepster bridge` process, headless, with the bot
// playing and the frames paced to the wall clock, so that the time a line arrives is the
// simulated time it was written at.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/bridge_line.h"

namespace {

constexpr const char* kEnd = "剩余时间为0，游戏结束";
constexpr const char* kConfig =
    R"({"SceneTime":30,"SceneName":"Skyhop","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";

struct Line {
    double at;  // seconds since the child started
    bool err;
    std::string text;
};

/// Runs peepster with `args`, writes `input` and closes its stdin, and collects every output
/// line with its arrival time until the child exits (killed after `limitSeconds`).
std::vector<Line> runTimed(const std::vector<std::string>& args, const std::string& input,
                           int limitSeconds) {
    const std::optional<test_support::Child> child = test_support::startPeepster(args);
    if (!child) return {};
    const pid_t pid = child->pid;
    const auto start = std::chrono::steady_clock::now();
    if (::write(child->in, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        ADD_FAILURE() << "stdin";
    close(child->in);

    std::vector<Line> lines;
    std::string pending[2];
    bool open[2] = {true, true};
    const int fds[2] = {child->out, child->err};
    while (open[0] || open[1]) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (now > limitSeconds) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (poll(p, 2, 50) <= 0) continue;
        for (int s = 0; s < 2; ++s) {
            if (!open[s] || !(p[s].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[s], buffer, sizeof buffer);
            if (n <= 0) {
                open[s] = false;
                continue;
            }
            pending[s].append(buffer, static_cast<size_t>(n));
            for (size_t nl; (nl = pending[s].find('\n')) != std::string::npos;) {
                lines.push_back({now, s == 1, pending[s].substr(0, nl)});
                pending[s].erase(0, nl + 1);
            }
        }
    }
    close(child->out);
    close(child->err);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    return lines;
}


TEST(SkyhopEndToEnd, BotTrainsThirtySecondsThroughTheBridge) {
    const std::vector<Line> lines =
        runTimed({"bridge", "--headless", "--bot", "--log", "--realtime", "--seconds", "33"},
                 test_support::configCallLine(kConfig), 90);

    std::vector<std::string> scenes, out;
    double skyhopAt = -1, endAt = -1;
    std::vector<int> scores;
    std::string log;
    const std::string summary = "log: Skyhop bot: game ";
    for (const Line& l : lines) {
        if (!l.err) {
            out.push_back(l.text);
            if (l.text == kEnd) endAt = l.at;
            continue;
        }
        log += l.text + "\n";
        if (l.text.rfind("scene: ", 0) == 0) {
            scenes.push_back(l.text.substr(7));
            if (l.text == "scene: Skyhop") skyhopAt = l.at;
        } else if (l.text.rfind(summary, 0) == 0) {
            const size_t score = l.text.find("score ");
            scores.push_back(std::atoi(l.text.c_str() + score + 6));
        }
        EXPECT_EQ(l.text.find("exception"), std::string::npos) << l.text;
    }

    EXPECT_EQ(out, std::vector<std::string>{kEnd});
    EXPECT_EQ(scenes, (std::vector<std::string>{"Main", "Skyhop", "Main"})) << log;
    ASSERT_GE(skyhopAt, 0.0) << log;
    ASSERT_GE(endAt, 0.0) << log;
    EXPECT_NEAR(endAt - skyhopAt, 30.0, 1.0);
    // The bot ends a game on purpose once it has 15 points; each death reloads the scene and
    // the bot presses the waiting start button again.
    ASSERT_GE(scores.size(), 2u) << log;
    for (int s : scores) EXPECT_GT(s, 10) << log;
}

}  // namespace
