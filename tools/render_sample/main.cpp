// render_sample: draws a sample scene headless into a PNG, or live in a window.
//   render_sample [--out file.png]                      headless, software renderer
//   render_sample --window [--seconds N] [--out file]   a window; the last frame is saved when
//                                                       --out is given (read back from the window)
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "sample_scene.h"

int main(int argc, char** argv) {
    CLI::App app{"Draws a sample scene: a tiled raster, sprites, Chinese text and a button."};
    bool window = false;
    std::string out;
    double seconds = 0.0;
    int width = 1280, height = 720;
    std::string assets = PEEPSTER_SAMPLE_ASSET_DIR;
    app.add_flag("--window", window, "Open a window instead of drawing headless");
    app.add_option("--out", out, "Write the (last) frame to this PNG file");
    app.add_option("--seconds", seconds,
                   "Close the window after this many seconds (0: when closed)");
    app.add_option("--width", width, "View width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", height, "View height in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--assets", assets, "Asset root");
    // On a bad option or --help this macro returns from main with the parser's exit code, before
    // any engine or window exists.
    CLI11_PARSE(app, argc, argv);
    // Only a headless run gets a default file name. With a window, an empty name means that
    // nothing is saved.
    if (!window && out.empty()) out = "render_sample.png";

    engine::EngineConfig config;
    config.assetRoot = assets;
    config.screenWidth = width;
    config.screenHeight = height;
    engine::Engine e(config);
    e.sceneRegistry().add("Sample", sample::buildSampleScene);
    // This only requests the scene, which becomes active during the steps below.
    e.loadSceneAsync("Sample", false);

    if (!window) {
        engine::BufferView view(width, height);
        e.render().attachTarget(&view);
        // Thirty fixed frames advance the scene by half a second, whatever the speed of the
        // machine.
        for (int i = 0; i < 30; ++i) e.step(1.0 / 60.0);
        if (!view.writePng(out)) return 1;
        std::printf("wrote %s (%dx%d, software renderer)\n", out.c_str(), width, height);
        return 0;
    }

    auto view = engine::WindowView::open("Peepster render sample", width, height, false);
    if (!view) return 1;
    // The engine takes the size the opened window reports, not the size asked for.
    e.setScreen(view->width(), view->height(), false);
    e.render().attachTarget(view.get());
    std::printf("window %dx%d, %s renderer\n", view->width(), view->height(),
                view->accelerated() ? "accelerated" : "software");
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    bool capturing = false;
    while (view->pollEvents(e)) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The frame clock has already moved on above, so time spent minimised is not handed to the
        // scene as one huge step on return. It still counts towards --seconds.
        if (view->minimised()) continue;  // a hidden view advances no frames
        bool due = seconds > 0.0 && std::chrono::duration<double>(now - start).count() >= seconds;
        // The capture is requested before the step, so the frame that step draws is the one saved,
        // and the loop then ends.
        if (due && !out.empty() && !capturing) {
            view->captureNextFrame(out);
            capturing = true;
        }
        e.step(dt);
        // Without an output file, the loop still draws one last frame once the time is up.
        if (capturing || (due && out.empty())) break;
    }
    if (capturing) {
        // A capture that was requested but not written makes the program exit with status 1.
        if (!view->captureWritten()) return 1;
        std::printf("wrote %s (read back from the window)\n", out.c_str());
    }
    return 0;
}
