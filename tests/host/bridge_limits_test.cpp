// The bridge against a hostile or careless client: lines nested too deep, clock values beyond
// the maximum, a client that writes far ahead of a held clock, and a host that closes stdout.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace {

using test_support::ChildResult;
using test_support::runPeepster;
using Clock = std::chrono::steady_clock;

const std::string kConfig =
    R"({"SceneTime":3,"SceneName":"RasterPreview","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";

std::string configCall(double at = -1) {
    nlohmann::json line = {{"method", "ReceiveGameConfigMessage"}, {"arg", kConfig}};
    if (at >= 0) line["at"] = at;
    return line.dump() + "\n";
}

std::vector<std::string> errors(const ChildResult& r) {
    std::vector<std::string> out;
    for (const auto& l : r.errLines())
        if (l.rfind("error: ", 0) == 0) out.push_back(l);
    return out;
}

// Each of these gets one error line and nothing else happens for it; the bridge goes on and
// ends at once (it used to overflow its stack on the deep "arg" and to run for ever on 1e308).
TEST(BridgeLimits, DeepLinesAndHugeClockValuesAreRefused) {
    const struct {
        std::string line;
        const char* why;
    } cases[] = {
        {R"({"method":"ReceiveGameConfigMessage","arg":)" + std::string(70000, '[') +
             std::string(70000, ']') + "}",
         "nested deeper than 64 levels"},
        {std::string(200000, '{'), "nested deeper than 64 levels"},
        // Everything after a NUL byte used to go unread: this line was taken as an advance.
        {std::string(R"({"advance":1})") + '\0' + "junk", "a NUL byte at byte 13"},
        {R"({"advance":1e308})", "from 0 to 86400"},
        {R"({"advance":86400.5})", "from 0 to 86400"},
        {R"({"method":"ReceiveGameConfigMessage","at":1e308})", "from 0 to 86400"},
    };
    std::string input;
    for (const auto& c : cases) input += c.line + "\n";
    input += configCall();
    input += R"({"advance":4})"
             "\n";
    const ChildResult r = runPeepster({"bridge", "--headless", "--seconds", "0"}, input, 60);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    const auto lines = errors(r);
    ASSERT_EQ(lines.size(), std::size(cases)) << r.err.substr(0, 2000);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[i].rfind("error: line " + std::to_string(i + 1) + ": ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(cases[i].why), std::string::npos) << lines[i];
    }
    EXPECT_NE(r.out.find("\\advanced 4.000"), std::string::npos) << r.out;
}

// While a call waits for its "at", the bridge reads only a few lines ahead: a client that
// writes on finds its pipe full instead of the bridge's memory filling up.
TEST(BridgeLimits, AHeldClockStopsReadingAhead) {
    const auto child = test_support::startPeepster({"bridge", "--headless", "--realtime"});
    ASSERT_TRUE(child);
    fcntl(child->in, F_SETFL, O_NONBLOCK);
    const std::string held = R"({"method":"Nothing","at":3600})"
                             "\n";
    ASSERT_EQ(write(child->in, held.data(), held.size()), static_cast<ssize_t>(held.size()));
    // Lines of 256 KiB: 40 of them are 10 MiB.
    std::string line = R"({"method":"Nothing","arg":")" + std::string(256 * 1024, 'x') + "\"}\n";
    size_t accepted = 0, offset = 0;
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until && accepted < 40 * line.size()) {
        const ssize_t n = write(child->in, line.data() + offset, line.size() - offset);
        if (n > 0) {
            accepted += static_cast<size_t>(n);
            offset = (offset + static_cast<size_t>(n)) % line.size();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    kill(child->pid, SIGKILL);
    int status = 0;
    waitpid(child->pid, &status, 0);
    for (int fd : {child->in, child->out, child->err}) close(fd);
    // Read ahead: 8 lines, the line being split (1 MiB at most), one read and the pipe's buffer.
    EXPECT_LT(accepted, 8 * line.size() + (size_t{1} << 20) + 2 * 64 * 1024 + line.size());
}

// A host that closes its end of stdout ends the run; the report is still written and the
// bridge exits by itself instead of dying of SIGPIPE.
TEST(BridgeLimits, AClosedStdoutEndsTheRunWithTheReportWritten) {
    const std::string report =
        ::testing::TempDir() + "peepster_closed_stdout_" + std::to_string(::getpid()) + ".json";
    // Started here rather than by startPeepster: the child must meet SIGPIPE with its default
    // action, as it would under a host, not ignored as the test process has it.
    int pin[2], perr[2], pout[2];
    ASSERT_EQ(pipe(pin) | pipe(perr) | pipe(pout), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        dup2(pin[0], 0);
        dup2(pout[1], 1);
        dup2(perr[1], 2);
        for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]}) close(fd);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(test_support::peepsterPath(), "peepster", "bridge", "--headless", "--seconds", "0",
              "--settings", "", "--report", report.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pin[0]);
    close(pout[1]);
    close(perr[1]);
    const test_support::Child c{pid, pin[1], pout[0], perr[0]};
    const auto* child = &c;
    close(child->out);
    const std::string input = configCall() + R"({"advance":1})"
                                             "\n"
                                             R"({"advance":5})"
                                             "\n";
    ASSERT_EQ(write(child->in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(child->in);
    std::string err;
    char buf[4096];
    const auto until = Clock::now() + std::chrono::seconds(60);
    for (ssize_t n; Clock::now() < until && (n = read(child->err, buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<size_t>(n));
    close(child->err);
    int status = 0;
    for (; waitpid(child->pid, &status, WNOHANG) == 0;) {
        if (Clock::now() > until) {
            kill(child->pid, SIGKILL);
            waitpid(child->pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("stdout closed"), std::string::npos) << err;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(report.c_str());
    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text.str();
    EXPECT_EQ(parsed["configuration"]["received"], kConfig);
}

// A report name as long as a file name may be: its temporary file is named apart from it, and
// links planted at the names an older version used are left alone.
TEST(BridgeLimits, ReportWithTheLongestNameIsWrittenAndPlantedLinksAreNotFollowed) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("peepster_report_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path report = dir / std::string(255, 'r');
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir / "short.json.partial");
    for (const fs::path& name : {report, dir / "short.json"}) {
        SCOPED_TRACE(name.filename().string().substr(0, 20));
        const ChildResult r =
            runPeepster({"bridge", "--headless", "--seconds", "0", "--report", name.string()},
                        configCall() + R"({"advance":4})"
                                       "\n",
                        60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(nlohmann::json::accept(text.str()));
    }
    std::ifstream in(victim);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "keep me");
    fs::remove_all(dir);
}

// A configuration file is read no further than 1 MiB, and one nested too deep is refused before
// it is parsed (a 10 MiB file of '[' used to take 810 MB).
TEST(ConfigLimits, LongAndDeepConfigurationFilesAreRefused) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("peepster_config_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path longFile = dir / "long.json", deepFile = dir / "deep.json";
    std::ofstream(longFile) << std::string(10 << 20, '[');
    std::ofstream(deepFile) << std::string(500000, '[');
    const ChildResult tooLong = runPeepster({"check-config", longFile.string()}, {}, 60);
    EXPECT_NE(tooLong.exitCode, 0);
    EXPECT_NE((tooLong.out + tooLong.err).find("longer than 1048576 bytes"), std::string::npos)
        << tooLong.out << tooLong.err;
    const ChildResult run =
        runPeepster({"run", "--headless", "--seconds", "1", "--config", longFile.string()}, {}, 60);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("longer than 1048576 bytes"), std::string::npos) << run.err;
    const ChildResult deep = runPeepster({"check-config", deepFile.string()}, {}, 60);
    EXPECT_NE((deep.out + deep.err).find("nested deeper than 64 levels"), std::string::npos)
        << deep.out << deep.err;
    fs::remove_all(dir);
}

}  // namespace
