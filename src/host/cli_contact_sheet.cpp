// `peepster contact-sheet`: every raster picture of the asset root in one labelled grid, drawn by
// the module's own renderer (the README's picture of the rasters comes from here).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"
#include "frame/scenes/ui_builder.h"
#include "host/cli_common.h"
#include "host/module.h"

namespace peepster {
namespace {

// Room for a long name wrapped over two lines.
constexpr float kLabelHeight = 42.f;
constexpr float kGap = 12.f;

// Collects file names without their extension. The set sorts them, which fixes the order of the
// cells, and merges duplicates: x.svg and x.png give one cell. A folder that cannot be opened sets
// `ec` and yields an empty list, which the caller reports.
std::vector<std::string> rasterNames(const std::filesystem::path& root) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "BackgroundPicture", ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".svg" || ext == ".png"))
            names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}

}  // namespace

int contactSheetCommand(const std::filesystem::path& out, int columns, int cell) {
    engine::EngineConfig ec;
    const std::vector<std::string> names = rasterNames(ec.assetRoot);
    if (names.empty()) {
        std::fprintf(stderr, "contact-sheet: no pictures under %s/BackgroundPicture\n",
                     ec.assetRoot.string().c_str());
        return 1;
    }
    // The rounding below divides by `columns`, so it must be at least 1 whatever the caller
    // passes.
    columns = std::max(1, columns);
    // Division rounded up, so a part-filled last row still counts: 13 names in 6 columns give (13
    // + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((names.size() + static_cast<size_t>(columns) - 1) /
                                      static_cast<size_t>(columns));
    const float pitchX = static_cast<float>(cell) + kGap;
    const float pitchY = static_cast<float>(cell) + kLabelHeight + kGap;
    // Each pitch includes the gap after its cell, and the extra kGap is the margin before the
    // first. With 6 columns, 3 rows and a cell of 200 the sheet is 12 + 6 * 212 = 1284 wide and 12
    // + 3 * 254 = 774 high.
    const int width = static_cast<int>(kGap + columns * pitchX);
    const int height = static_cast<int>(kGap + rows * pitchY);
    ec.screenWidth = width;
    ec.screenHeight = height;

    resetProcessState();
    // Quiet start: the engine's note about running without sound says nothing useful here.
    engine::Log::setStderr(false);
    engine::Engine e(ec);
    engine::Log::setStderr(true);
    // The builder captures this function's locals by reference, so the scene has to be built
    // before the function returns.
    e.sceneRegistry().add("ContactSheet", [&](engine::Scene& scene) {
        engine::GameObject& canvas = scenes::makeCanvas(scene, "Canvas", 0);
        // One canvas unit per pixel, and tiles at half size so that every cell shows a few.
        auto* scaler = canvas.getComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
        scaler->referencePixelsPerUnit = 50.f;
        scenes::addImage(scenes::uiNode(canvas, "Paper", scenes::Anchor::stretch()), "",
                         scenes::rgb(0x20242c));
        const engine::Vec2 size{static_cast<float>(cell), static_cast<float>(cell)};
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            const float x = kGap + static_cast<float>(i % static_cast<size_t>(columns)) * pitchX;
            // Rows go down from the top left anchor, hence the minus sign. With 6 columns and a
            // cell of 200, picture 7 is in column 1 of row 1, at x = 12 + 212 = 224 and y = -(12 +
            // 254) = -266.
            const float y = -(kGap + static_cast<float>(i / static_cast<size_t>(columns)) * pitchY);
            // The slot is taller than the picture by exactly the label's height, so the picture at
            // its top and the label at its bottom do not overlap.
            engine::GameObject& slot = scenes::uiNode(canvas, name, scenes::Anchor::topLeft(),
                                                      {size.x, size.y + kLabelHeight}, {x, y});
            engine::GameObject& picture =
                scenes::uiNode(slot, "Picture", scenes::Anchor::top(), size, {0.f, 0.f});
            // Spirals are turned over a plain ground, the others tiled: as the raster shows them.
            if (name.starts_with("spiral_")) {
                scenes::addImage(picture, "", BackgroundRunning::GroundColor(name));
                scenes::addImage(scenes::uiNode(picture, "Spiral", scenes::Anchor::stretch()),
                                 "BackgroundPicture/" + name)
                    .preserveAspect = true;
            } else {
                scenes::addImage(picture, "BackgroundPicture/" + name).type =
                    engine::Image::Type::Tiled;
            }
            scenes::addText(
                scenes::uiNode(slot, "Label", scenes::Anchor::bottom(), {size.x, kLabelHeight}),
                name, 14, scenes::rgb(0xe8ecf4), engine::Text::Align::UpperCenter);
        }
    });
    e.loadSceneAsync("ContactSheet", false);
    // No target is attached yet, so rendering stays off for the step. The step has zero length, so
    // the scene is set up without simulated time passing, and the picture is drawn by the explicit
    // render() below.
    e.setRenderingEnabled(false);
    e.step(0.0);

    engine::BufferView view(width, height);
    e.render().attachTarget(&view);
    e.render().render();
    // `view` is declared after the engine and so is destroyed before it; detaching keeps the
    // renderer from holding a pointer to a dead view.
    e.render().attachTarget(nullptr);
    if (!view.writePng(out)) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%s: %zu rasters, %dx%d pixels\n", out.string().c_str(), names.size(), width,
                height);
    return 0;
}

}  // namespace peepster
