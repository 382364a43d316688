// The whole frame as a host gets it: "RasterPreview" configured through the host entry, the start
// panel pressed away, then per frame one step (1/60 s) and one render into the host's RGBA
// buffer, as peepster_step and peepster_render do. For each raster kind and screen size prints
// ms per frame (best and median of rounds), instructions per pixel (when run under callgrind:
// scripts/draw_bench.sh does that) and the ratio to the frame-write floor: the time memcpy
// takes to write one frame of that size, measured in the same run.
//
//   draw_bench [--path scalar|sse2|sse4.1|avx2|neon|simd128] [--threads N] [--frames N] [--rounds
//   N] [--sizes WxH,...] [--kinds 0,4,...] draw_bench --count KIND WxH FRAMES   (one kind,
//   instructions counted only in the frames)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PEEPSTER_CALLGRIND 1
#endif

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/blit_kernels.h"
#include "frame/pano_main_base.h"
#include "host/module.h"
#include "support/raster_kinds.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// The start panel shrinks for 0.5 s; stepping on past it without drawing.
constexpr int kWarmUpSteps = 120;
constexpr int kWarmUpFrames = 3;
constexpr int kSceneTime = 600;

using Kind = bench::RasterKind;
constexpr const auto& kKinds = bench::kRasterKinds;

struct Size {
    int w, h;
};

struct Session {
    std::unique_ptr<peepster::Module> module;
    std::vector<uint8_t> buffer;
    Size size{};
    std::string why;

    void frame() {
        module->step(kFrameTime);
        module->renderInto(buffer.data(), size.w, size.h, size.w * 4);
    }
};

Session open(const Kind& kind, Size size, int threads) {
    Session s;
    s.size = size;
    peepster::ModuleConfig config;
    config.width = size.w;
    config.height = size.h;
    config.logToStderr = false;
    s.module = peepster::Module::create(config);
    if (!s.module) {
        s.why = "module did not start";
        return s;
    }
    s.module->setDrawThreads(threads);
    s.buffer.assign(static_cast<size_t>(size.w) * size.h * 4, 0);
    s.module->step(kFrameTime);
    s.module->sendConfig(R"({"SceneTime":)" + std::to_string(kSceneTime) +
                         R"(,"SceneName":"RasterPreview","RasterTypeID":)" +
                         std::to_string(kind.id) + R"(,"RasterName":")" + kind.picture +
                         R"(","RasterSpeed":180})");
    for (int i = 0; i < 10 && s.module->activeScene() != "RasterPreview"; ++i)
        s.module->step(kFrameTime);
    if (s.module->activeScene() != "RasterPreview") {
        s.why = "scene RasterPreview did not come up";
        s.module.reset();
        return s;
    }
    if (auto* panel = s.module->engine().findObjectOfType<Pano_MainBase>())
        panel->OnButtonStartGame();
    for (int i = 0; i < kWarmUpSteps; ++i) s.module->step(kFrameTime);
    // Pictures decoded and resized copies made before anything is measured.
    for (int i = 0; i < kWarmUpFrames; ++i) s.frame();
    return s;
}

// The frame-write floor: the best time of a memcpy of one frame into another buffer (both
// touched first, so no page faults are counted).
double floorMs(Size size) {
    const size_t bytes = static_cast<size_t>(size.w) * size.h * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    double best = 1e9;
    for (int round = 0; round < 40; ++round) {
        from[static_cast<size_t>(round) % bytes] = static_cast<uint8_t>(round);
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        const std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - t0;
        best = std::min(best, t.count());
    }
    if (to[bytes / 2] == 0xEE) std::puts("");  // keeps the copies
    return best;
}

std::vector<Size> parseSizes(const char* text) {
    std::vector<Size> out;
    for (const char* p = text; *p;) {
        Size s{};
        if (std::sscanf(p, "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0) out.push_back(s);
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return out;
}

int countOnly(int kindId, const char* sizeText, int frames) {
    const std::vector<Size> sizes = parseSizes(sizeText);
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (k.id == kindId) kind = &k;
    if (!kind || sizes.empty() || frames < 1) return 2;
    Session s = open(*kind, sizes.front(), 1);
    if (!s.module) return 1;
#ifdef PEEPSTER_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    for (int i = 0; i < frames; ++i) s.frame();
#ifdef PEEPSTER_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setStderr(false);
    int threads = 1, frames = 100, rounds = 5;
    std::vector<Size> sizes = {{1280, 720}, {2340, 1080}, {2560, 1440}};
    std::vector<int> kinds = {0, 1, 2, 3, 4, 5};
    // Instructions per pixel by kind and size, from scripts/draw_bench.sh's callgrind runs.
    const char* counted = std::getenv("PEEPSTER_DRAW_IPP");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--count" && i + 3 < argc)
            return countOnly(std::atoi(argv[i + 1]), argv[i + 2], std::atoi(argv[i + 3]));
        if (a == "--path") {
            const std::string want = next();
            bool found = false;
            for (const engine::detail::BlitKernels* k : engine::detail::runnableBlitKernels())
                if (want == k->name) {
                    engine::detail::useBlitKernels(k);
                    found = true;
                }
            if (!found) {
                std::fprintf(stderr, "draw_bench: no vector path \"%s\" on this processor\n",
                             want.c_str());
                return 2;
            }
        } else if (a == "--threads")
            threads = std::max(1, std::atoi(next()));
        else if (a == "--frames")
            frames = std::max(1, std::atoi(next()));
        else if (a == "--rounds")
            rounds = std::max(1, std::atoi(next()));
        else if (a == "--sizes")
            sizes = parseSizes(next());
        else if (a == "--kinds") {
            kinds.clear();
            for (const char* p = next(); *p;) {
                kinds.push_back(std::atoi(p));
                const char* comma = std::strchr(p, ',');
                if (!comma) break;
                p = comma + 1;
            }
        }
    }
    std::printf(
        "draw: RasterPreview step + render into the host's buffer, %d thread(s), %d rounds "
        "of %d frames; floor = memcpy of one frame, same run; vector path: %s\n",
        threads, rounds, frames, engine::detail::blitPathName());
    std::printf("%-11s %-4s %-11s %9s %9s %9s %8s %7s\n", "size", "id", "motion", "best ms",
                "median ms", "floor ms", "x floor", "instr/px");
    int failures = 0;
    for (const Size size : sizes) {
        for (const Kind& kind : kKinds) {
            if (std::find(kinds.begin(), kinds.end(), kind.id) == kinds.end()) continue;
            Session s = open(kind, size, threads);
            if (!s.module) {
                std::printf("%4dx%-6d %-4d %-11s not measured: %s\n", size.w, size.h, kind.id,
                            kind.motion, s.why.c_str());
                ++failures;
                continue;
            }
            std::vector<double> times;
            for (int r = 0; r < rounds; ++r) {
                const auto t0 = std::chrono::steady_clock::now();
                for (int f = 0; f < frames; ++f) s.frame();
                const std::chrono::duration<double, std::milli> t =
                    std::chrono::steady_clock::now() - t0;
                times.push_back(t.count() / frames);
            }
            std::sort(times.begin(), times.end());
            // Measured right after the frames, so both see the machine in the same state.
            const double floor = floorMs(size);
            std::string ipp = "-";
            if (counted) {
                char key[64];
                std::snprintf(key, sizeof key, "%d@%dx%d=", kind.id, size.w, size.h);
                if (const char* at = std::strstr(counted, key)) {
                    ipp = std::string(at + std::strlen(key));
                    ipp = ipp.substr(0, ipp.find(' '));
                }
            }
            std::printf("%4dx%-6d %-4d %-11s %9.3f %9.3f %9.3f %8.1f %7s\n", size.w, size.h,
                        kind.id, kind.motion, times.front(), times[times.size() / 2], floor,
                        times.front() / floor, ipp.c_str());
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}
