// How closely `peepster bridge --headless --realtime` keeps to the wall clock: a 10-second
// training run of the frame alone (RasterPreview); the wall time from the scene's coming up to
// the end message, against the simulated time the bridge's clock had for it. A loaded machine
// shows as lag, so this prints and asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSceneTime = 10;

}  // namespace

int main() {
    const std::string call =
        R"({"method":"ReceiveGameConfigMessage","arg":{"SceneTime":)" + std::to_string(kSceneTime) +
        R"(,"SceneName":"RasterPreview","RasterTypeID":2,"RasterName":"stripes_blue","RasterSpeed":180}})";
    // The configuration, then the simulated clock asked for ahead of the run's end (paced, the
    // marker comes out when the wall clock gets there too).
    const std::string command =
        "{ echo '" + call + "'; echo '{\"advance\":" + std::to_string(kSceneTime + 2) +
        "}'; } | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " PEEPSTER_BENCH_BINARY_DIR
        "/src/peepster bridge --headless --realtime --seconds 0.5 2>&1";
    const auto start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 1;
    double sceneAt = -1, endAt = -1, markerAt = -1, marker = -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) {
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string line = buf;
        if (line.rfind("scene: RasterPreview", 0) == 0) sceneAt = at;
        if (line.rfind("剩余时间为0", 0) == 0) endAt = at;
        if (line.rfind("\\advanced ", 0) == 0) {
            markerAt = at;
            marker = std::atof(line.c_str() + 10);
        }
    }
    pclose(pipe);
    const double total = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("bridge --realtime: a %d s training run, wall seconds\n", kSceneTime);
    if (sceneAt < 0 || endAt < 0 || markerAt < 0) {
        std::printf("  (the run did not come up and end: scene %.3f, end %.3f, marker %.3f)\n",
                    sceneAt, endAt, markerAt);
        return 1;
    }
    std::printf("%-44s %8.3f\n", "scene up to end message (goal: ~10 s + a tick)",
                endAt - sceneAt);
    std::printf("%-44s %8.3f\n", "the advance marker: simulated clock", marker);
    std::printf("%-44s %8.3f\n", "  its wall time from the start", markerAt);
    std::printf("%-44s %+8.3f\n", "  lag behind the simulated clock", markerAt - marker);
    std::printf("%-44s %8.3f\n", "whole process", total);
    return 0;
}
