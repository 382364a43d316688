// Out of memory through the C interface: what runs short fails with a log line (the frame with -1
// unless a component's call caught it), peepster_destroy then still releases everything (no
// std::terminate, no crash) while the heap stays full, and a new module starts afterwards. Each case runs in a child process with a time
// limit, as a death test would.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "heap_limit.h"
#include "peepster/peepster.h"
#include "support/child_process.h"

namespace {

struct OomCase {
    const char* name;
    const char* scene;
    int width, height;  // set once the scene is up
    size_t room;        // bytes operator new may still give
    friend void PrintTo(const OomCase& c, std::ostream* os) { *os << c.name; }
};

// How the child ended, as its exit status says.
enum Outcome : int {
    kFine = 0,
    kNoModule = 2,
    kNoScene = 3,
    kNoFailure = 4,  // the heap limit never refused an allocation
    kNoLogLine = 5,
    kNoNewModule = 6,
};

int failureLines = 0;

void onLog(void*, const char* line, size_t) {
    if (std::strstr(line, "bad_alloc")) ++failureLines;
}

bool sceneIs(peepster_module* m, const char* scene) {
    char name[32];
    peepster_active_scene(m, name, sizeof name);
    return std::strcmp(name, scene) == 0;
}

peepster_module* create() {
    peepster_config c;
    peepster_config_defaults(&c);
    c.asset_root = PEEPSTER_TEST_ASSET_DIR;
    c.log_to_stderr = 0;
    c.on_log = onLog;
    return peepster_create(&c);
}

int runShortOfMemory(const OomCase& k) {
    peepster_module* m = create();
    if (!m) return kNoModule;
    const std::string config = std::string(R"({"SceneTime":600,"SceneName":")") + k.scene +
                               R"(","RasterTypeID":0,"RasterName":"checker_blue","RasterSpeed":40})";
    peepster_host_call(m, nullptr, "ReceiveGameConfigMessage", config.c_str());
    for (int i = 0; i < 300 && !sceneIs(m, k.scene); ++i) peepster_step(m, 1.0 / 60);
    if (!sceneIs(m, k.scene)) return kNoScene;
    peepster_set_screen(m, k.width, k.height, 0);

    test_support::limitHeap(k.room);
    int failed = 0;
    for (int i = 0; i < 120 && failed < 3 && failureLines < 10; ++i) {
        // Presses the start panel's button now and then: a game that starts builds its world.
        const float x = k.width / 2.f, y = k.height * 0.62f;
        if (i % 20 == 0) peepster_pointer_down(m, x, y);
        if (i % 20 == 2) peepster_pointer_up(m, x, y);
        if (peepster_step(m, 1.0 / 60) != 0) ++failed;
    }
    // The heap is still full: destroying must make do with what the module set aside.
    peepster_destroy(m);
    const size_t refused = test_support::refusedAllocations();
    test_support::unlimitHeap();
    if (refused == 0) return kNoFailure;
    if (failureLines == 0) return kNoLogLine;

    m = create();
    if (!m) return kNoNewModule;
    peepster_step(m, 1.0 / 60);
    const bool up = sceneIs(m, "Main");
    peepster_destroy(m);
    return up ? kFine : kNoNewModule;
}

class TeardownAfterOom : public ::testing::TestWithParam<OomCase> {};

TEST_P(TeardownAfterOom, FailingFramesReportAndDestroyReleasesEverything) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(runShortOfMemory(GetParam()));
    const test_support::Waited w = test_support::waitWithLimit(pid, 120);
    ASSERT_FALSE(w.killed) << "the child hung";
    ASSERT_TRUE(WIFEXITED(w.status)) << "the child died of signal " << WTERMSIG(w.status)
                                     << " (std::terminate aborts)";
    EXPECT_EQ(WEXITSTATUS(w.status), kFine) << "see Outcome";
}

// A very wide screen (the widest view) makes RotorAce lay out its backdrop again; Flapwing runs
// short as its game starts.
const OomCase kCases[] = {
    {"RotorAceWideScreen", "RotorAce", 8192, 44, 64 << 10},
    {"FlapwingNoRoom", "Flapwing", 1280, 720, 0},
};

INSTANTIATE_TEST_SUITE_P(CApi, TeardownAfterOom, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
