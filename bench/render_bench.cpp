// Software rendering of a BufferView frame: a full-screen tiled raster (the raster background
// as a game scene has it, grown 20 screens to one side, drawn at its exact sub-pixel place),
// 100 sprites and 10 text widgets. Time and heap allocations per steady-state frame, for each
// way the raster is placed: sliding (upright), slid up (half turn about z), slid right
// (mirrored about y) and the turning spiral, at 1280 x 720 and at a phone's 2340 x 1080. Goals:
// under 4 ms per frame at 1280 x 720, the spiral under 8 ms at 2340 x 1080.
// PEEPSTER_BENCH_SHOTS=<dir> writes each case's last frame there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/alloc_counter.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

enum Raster { kSlideLeft, kSlideUp, kSlideRight, kSpiral };

// The raster of the default configuration, or any picture the build has while the art is drawn.
std::string rasterPath(const fs::path& root) {
    if (fs::exists(root / "BackgroundPicture/thebigsquare_blackandred.svg"))
        return "BackgroundPicture/thebigsquare_blackandred";
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".svg")
            return fs::relative(e.path(), root).replace_extension().generic_string();
    return {};
}

std::vector<std::string> spritePaths(const fs::path& root) {
    std::vector<std::string> out;
    for (const char* p :
         {"Flapwing/bird_0", "Flapwing/pipe_0", "Skyhop/diamond", "Skyhop/player_0",
          "Skyhop/platform_0", "UI/round_button", "Flapwing/bird_2", "Skyhop/spikes"})
        if (fs::exists(root / (std::string(p) + ".svg"))) out.emplace_back(p);
    if (out.empty()) out.push_back(rasterPath(root));
    return out;
}

void buildScene(Scene& s, Raster raster, const fs::path& root) {
    GameObject& camera = s.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<Camera>().orthographicSize = 5;

    // The raster background: a canvas behind everything with a tiled image.
    GameObject& back = s.createObject("Background");
    back.addComponent<Canvas>().sortingOrder = -10;
    back.addComponent<CanvasScaler>();
    auto& rt = back.createChild("img_BG").addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    auto& ground = rt.gameObject().addComponent<Image>();
    ground.subPixel = true;
    SpritePtr picture = loadSprite(rasterPath(root));
    switch (raster) {
        case kSlideLeft:
            rt.offsetMin = {-20 * 1024 + 333.3f, 0};
            ground.sprite = picture;
            ground.type = Image::Type::Tiled;
            break;
        case kSlideUp:
            rt.offsetMax = {0, 20 * 768 - 444.4f};
            rt.transform().setLocalEulerAngles({0, 0, 180});
            ground.sprite = picture;
            ground.type = Image::Type::Tiled;
            break;
        case kSlideRight:
            rt.offsetMax = {20 * 1024 - 555.5f, 0};
            rt.transform().setLocalEulerAngles({0, 180, 0});
            ground.sprite = picture;
            ground.type = Image::Type::Tiled;
            break;
        case kSpiral: {
            ground.color = Color::black();
            auto& spiral = rt.gameObject().createChild("img_Spiral").addComponent<RectTransform>();
            spiral.setAnchors({0, 0}, {1, 1});
            spiral.transform().setLocalScale({1.5f, 1.5f, 1});
            spiral.transform().setLocalEulerAngles({0, 0, 17});
            auto& img = spiral.gameObject().addComponent<Image>();
            img.sprite = loadSprite(rasterPath(root));
            img.preserveAspect = true;
            img.subPixel = true;
            break;
        }
    }

    // 100 sprites over the view, as game scenes have them: each picture at its own size, a few
    // turned and a few mirrored.
    std::vector<std::string> paths = spritePaths(root);
    Random& rng = engine::random();
    for (int i = 0; i < 100; ++i) {
        size_t kind = static_cast<size_t>(i) % paths.size();
        GameObject& o = s.createObject("Sprite" + std::to_string(i));
        o.transform().setPosition({rng.range(-8.f, 8.f), rng.range(-4.5f, 4.5f), 0});
        float scale = 0.3f + 0.07f * static_cast<float>(kind);
        o.transform().setLocalScale({i % 10 == 7 ? -scale : scale, scale, 1});
        if (i % 10 == 3) o.transform().setLocalEulerAngles({0, 0, rng.range(-40.f, 40.f)});
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = loadSprite(paths[kind]);
        r.sortingOrder = i % 3;
    }

    // A HUD of 10 labels.
    GameObject& hud = s.createObject("HUD");
    hud.addComponent<Canvas>().sortingOrder = 1;
    hud.addComponent<CanvasScaler>();
    const char* texts[] = {"剩余时间", "01:50",    "分数", "1234",   "关卡",
                           "3",        "过关分数", "2000", "下一关", "Peepster"};
    for (int i = 0; i < 10; ++i) {
        auto& label = hud.createChild("Text" + std::to_string(i)).addComponent<RectTransform>();
        label.setAnchors({0, 1}, {0, 1});
        label.pivot = {0, 1};
        label.setSizeAndPosition({220, 50}, {20.f + static_cast<float>(i % 2) * 230.f,
                                             -20.f - static_cast<float>(i / 2) * 60.f});
        auto& t = label.gameObject().addComponent<Text>();
        t.setText(texts[i]);
        t.fontSize = 36;
        t.color = Color::white();
        t.alignment = Text::Align::MiddleLeft;
    }
}

void BM_SoftwareFrame(benchmark::State& state) {
    Log::setStderr(false);
    const fs::path root = PEEPSTER_BENCH_ASSET_DIR;
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    EngineConfig config;
    config.assetRoot = root;
    config.screenWidth = width;
    config.screenHeight = height;
    Engine e(config);
    BufferView view(width, height);
    e.render().attachTarget(&view);
    auto raster = static_cast<Raster>(state.range(0));
    e.sceneRegistry().add("Bench", [&](Scene& s) { buildScene(s, raster, root); });
    e.loadSceneAsync("Bench", false);
    // Warm-up: pictures decoded, GPU copies and text pictures made, scratch space grown.
    for (int i = 0; i < 10; ++i) e.step(1.0 / 60.0);

    uint64_t allocBefore = bench::allocationCount();
    uint64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.step(1.0 / 60.0);
        ++frames;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    uint64_t allocs = bench::allocationCount() - allocBefore;
    RenderSystem::Stats stats = e.render().lastFrameStats();
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["ms_per_frame"] = ms / static_cast<double>(frames);
    state.counters["sprites"] = stats.sprites;
    state.counters["tiles"] = stats.tiles;
    state.counters["texts"] = stats.texts;
    static const char* names[] = {"raster sliding left (upright)",
                                  "raster sliding up (half turn about z)",
                                  "raster sliding right (mirrored)", "spiral (turned)"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(width) + "x" +
                   std::to_string(height));
    // PEEPSTER_BENCH_SHOTS=dir keeps the last frame of each case for a look.
    if (const char* dir = std::getenv("PEEPSTER_BENCH_SHOTS"))
        view.writePng(fs::path(dir) / ("render_bench_" + std::to_string(state.range(0)) + "_" +
                                       std::to_string(width) + ".png"));
}

}  // namespace

BENCHMARK(BM_SoftwareFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(kSlideLeft, kSpiral, 1), {1280}, {720}})
    ->ArgsProduct({benchmark::CreateDenseRange(kSlideLeft, kSpiral, 1), {2340}, {1080}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
