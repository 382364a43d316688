// `peepster check-config`: what a configuration would do, without playing it. The record is
// parsed exactly as the module parses it; the raster values come from a real raster background
// built with it in a headless engine, so the table shows what the game scenes would show.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"
#include "frame/log_line.h"
#include "frame/receive_local_data.h"
#include "frame/scenes/game_frame.h"
#include "frame/static_date.h"
#include "frame/stimulus_figures.h"
#include "host/cli_common.h"
#include "host/game_catalog.h"
#include "host/module.h"

namespace peepster {
namespace {

// Prints, section by section, what a configuration record would do when run. checkConfigCommand
// parses the record and shows its fields, decides whether a run would start, then loads a
// one-scene engine and reads the raster values off the live BackgroundRunning component.
// printStimulusFigures measures that same component, so it has to run while the engine still
// exists. Log lines captured during loading outlive the engine and are printed last. The result is
// 1 if the argument cannot be read, the record does not parse or the background does not start,
// and 0 otherwise, even for a record that would start no run.
const char* typeName(BGType t) {
    switch (t) {
        case BGType::None:
            return "None (still)";
        case BGType::Top:
            return "Top (slides up)";
        case BGType::Down:
            return "Down (slides down)";
        case BGType::Left:
            return "Left (slides left)";
        case BGType::Right:
            return "Right (slides right)";
        case BGType::Forward:
            return "Forward (spiral turns clockwise)";
        case BGType::Reverse:
            return "Reverse (spiral turns counter-clockwise)";
    }
    return "?";
}

std::string colourText(engine::Color c) {
    const char* name = nullptr;
    // Exact comparison, so a shade slightly off gets no name: pure blue prints as "blue (0, 0,
    // 1)", a mid grey as "(0.5, 0.5, 0.5)".
    if (c.r == 1 && c.g == 1 && c.b == 1)
        name = "white";
    else if (c.r == 0 && c.g == 0 && c.b == 1)
        name = "blue";
    else if (c.r == 0 && c.g == 1 && c.b == 0)
        name = "green";
    else if (c.r == 0 && c.g == 0 && c.b == 0)
        name = "black";
    char buf[96];
    // The temporary string holding the name lasts until the end of this full expression, so its
    // c_str() stays valid throughout the snprintf call.
    std::snprintf(buf, sizeof buf, "%s(%g, %g, %g)", name ? (std::string(name) + " ").c_str() : "",
                  c.r, c.g, c.b);
    return buf;
}

void row(const char* key, const std::string& value) {
    // Keys are padded to 16 columns; a longer key is not cut but pushes its value to the right.
    std::printf("  %-16s %s\n", key, value.c_str());
}

std::string quoted(const std::string& s) {
    return "\"" + OneLogLine(s) + "\"";
}

std::string number(double v) {
    char buf[48];
    // %g keeps six significant digits and drops trailing zeros: 350.0 prints as 350, and 1234567
    // as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string fixed(double v, int digits) {
    char buf[48];
    // Unlike number, keeps trailing zeros: 3 with two digits prints as 3.00.
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// What the raster in force means as a stimulus, measured from its picture.
void printStimulusFigures(const BackgroundRunning& bg, const CheckConfigScreen& screen) {
    // Both the pixel density and the distance are needed for visual angles. If either is not above
    // 0 the geometry stays empty, and the angle rows give way to a hint near the end.
    std::optional<ViewingGeometry> geometry;
    if (screen.ppi > 0.0 && screen.distanceCm > 0.0)
        geometry = ViewingGeometry{screen.ppi, screen.distanceCm, screen.width, screen.height};
    std::printf("stimulus\n");
    const std::optional<StimulusFigures> f = stimulusFiguresOf(bg, geometry);
    if (!f) {
        row("figures", "none: no picture is shown");
        return;
    }
    // The turning kinds are known by type, not by picture, so this can be true for a picture that
    // is not a spiral. That is why turnsWithRadius is tested before it below: such a picture has
    // no arm count to print.
    const bool spiral = f->type == BGType::Forward || f->type == BGType::Reverse;
    if (f->turnsWithRadius()) {
        row("arms", "none: the picture is not a spiral; turned, its light-dark cycles grow with "
                    "the distance from the centre");
        for (const RadialFigure& r : f->radial)
            row(("at " + std::string(r.where)).c_str(),
                fixed(r.hz, 2) + " cycles/s, " + std::to_string(r.cycles) +
                    " cycles around a circle of " + fixed(r.radiusUnits, 0) +
                    " canvas units about the centre");
        row("highest", fixed(f->highestHz, 2) + " cycles/s, on the circle " +
                           fixed(f->highestAtUnits, 0) +
                           " canvas units out (circles out to the view's corners count)");
        row("smallest size", fixed(f->smallestScaleHighestHz, 2) +
                                 " cycles/s at the highest with the spiral drawn at scale 1.2 "
                                 "(this one is drawn at " + fixed(f->spiralScale, 2) + ")");
    } else if (spiral) {
        row("arms", std::to_string(f->arms) + " (light-dark cycles once around the centre)");
    } else if (f->periodUnits <= 0.0) {
        row("period",
            "none: the picture does not change along the motion, so no point of the "
            "screen changes as it slides");
    } else {
        // The canvas scale factor turns canvas units into screen pixels: a period of 100 units at
        // a factor of 0.5 is 50 pixels.
        row("period",
            fixed(f->periodUnits, 1) + " canvas units along the motion (" +
                fixed(f->periodUnits *
                          bg.gameObject().getComponentInParent<engine::Canvas>()->scaleFactor(),
                      1) +
                " screen pixels at " + std::to_string(screen.width) + "x" +
                std::to_string(screen.height) + ")");
    }
    // By the formulas in the labels, 8 arms turning at 90 degrees/s make a quarter turn per
    // second, so 2 cycles/s; a slide of 300 units/s over a period of 100 gives 3.
    row("temporal", fixed(f->temporalHz, 2) + " cycles/s at a fixed point of the screen" +
                        (f->turnsWithRadius() ? " (the highest in the view, at this size)"
                         : spiral             ? " (arms x turns per second)"
                                              : " (speed / period)"));
    if (f->degreesPerSecond) {
        // For the turning kinds radiusDegrees is read without a test, so stimulusFiguresOf has to
        // set it whenever it sets degreesPerSecond.
        const std::string where =
            spiral ? " on a circle of " + fixed(*f->radiusDegrees, 1) + " degrees about the centre"
                   : " at the screen's centre";
        row("angular speed", fixed(*f->degreesPerSecond, 1) + " degrees of visual angle/s" + where);
        // Tested apart from the angular speed, so a figure set with a speed but no spatial
        // frequency still prints its speed.
        if (f->cyclesPerDegree)
            row("spatial freq", fixed(*f->cyclesPerDegree, 3) + " cycles/degree" + where);
    } else {
        row("visual angle", "give --ppi and --distance-cm (and --width, --height) for degrees");
    }
    const std::string note = photosensitivityNote(*f);
    if (!note.empty()) row("note", note);
}

}  // namespace

int checkConfigCommand(std::string_view fileOrJson, const CheckConfigScreen& screen) {
    std::string error;
    std::optional<std::string> text = readConfigArgument(fileOrJson, &error);
    if (!text) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    // Filled by FromJson with a line for each value it read otherwise than written; the record
    // still parses, and the lines get a section of their own.
    std::vector<std::string> conversions;
    std::optional<ReceiveLocalData> record =
        ReceiveLocalData::FromJson(*text, &error, &conversions);
    if (!record) {
        std::printf("record: does not parse: %s\n", error.c_str());
        std::printf(
            "  the module would log \"配置解析失败: %s\", keep time at 60 and load no scene;\n",
            error.c_str());
        std::printf("  game scenes loaded later would use the raster defaults\n");
        return 1;
    }

    const ReceiveLocalData& r = *record;
    // Used just to look up the scene name; the engine built further down registers its own single
    // scene.
    engine::SceneRegistry catalog;
    peepster::registerAllScenes(catalog);
    std::printf("record\n");
    row("SceneTime", std::to_string(r.SceneTime));
    row("SceneName", quoted(r.SceneName));
    row("RasterTypeID", std::to_string(r.RasterTypeID));
    row("RasterName", quoted(r.RasterName));
    row("RasterSpeed", number(r.RasterSpeed));
    if (!conversions.empty()) {
        std::printf("read otherwise than written\n");
        for (const std::string& line : conversions) std::printf("  %s\n", OneLogLine(line).c_str());
    }
    std::printf("training\n");
    // The time is tested before the name, so a record with SceneTime 0 and an unknown scene
    // reports the time alone.
    if (r.SceneTime <= 0) {
        row("run", "none: SceneTime is not above 0 (log: 游戏场景时小于零:" +
                       std::to_string(r.SceneTime) + ")");
    } else if (!catalog.has(r.SceneName)) {
        row("run", "none: this build has no scene " + quoted(r.SceneName) +
                       " (log: 场景不存在: " + OneLogLine(r.SceneName) + ")");
    } else {
        row("run", std::to_string(r.SceneTime) + " s of " + quoted(r.SceneName) + ", shown as " +
                       StaticDate::TimeText(r.SceneTime));
    }

    // A raster background of its own, built with this record as a game scene's would be.
    resetProcessState();
    engine::Log::setStderr(false);
    // Declared outside the block so that the captured lines survive the capture and the engine,
    // which are destroyed at its end.
    std::vector<std::string> lines;
    {
        engine::EngineConfig ec;
        // A fixed seed, so that values the engine draws from it come out the same each time a
        // record is checked.
        ec.seed = 1;
        ec.screenWidth = screen.width;
        ec.screenHeight = screen.height;
        engine::Engine e(ec);
        e.setRenderingEnabled(false);
        // The builder holds r by reference, which works because the record outlives this engine.
        e.sceneRegistry().add("CheckConfig",
                              [&r](engine::Scene& s) { scenes::buildRasterBackground(s, r); });
        const float ppuBefore = 100.f;
        // The capture has to exist before the scene loads, or messages logged while the background
        // is built would be missed.
        engine::LogCapture capture;
        e.loadSceneAsync("CheckConfig", false);
        // The background is looked up after these two frames, because its values are of use once
        // it has started and applied the record.
        e.step(1.0 / 60.0);
        e.step(1.0 / 60.0);
        // Taken before the figures are measured, so anything logged by that measuring stays out of
        // the log section.
        lines = capture.lines();

        auto* bg = e.findObjectOfType<BackgroundRunning>();
        if (!bg) {
            std::printf("raster: the raster background did not start\n");
            return 1;
        }
        const bool spiral = bg->gType == BGType::Forward || bg->gType == BGType::Reverse;
        // The turning kinds show their picture in img_Spiral and use img_BG as the plain ground
        // behind it; the others show it in img_BG itself.
        engine::Image* shown = spiral ? bg->img_Spiral.get() : bg->img_BG.get();
        const auto* scaler = bg->gameObject().getComponentInParent<engine::CanvasScaler>();
        // With no scaler found the value falls back to 100, the same number it is compared with
        // below, so no note about halving is printed.
        const float ppu = scaler ? scaler->referencePixelsPerUnit : ppuBefore;

        std::printf("raster in force\n");
        row("type",
            std::string(typeName(bg->gType)) + ", RasterTypeID " + std::to_string(bg->BGTypeId));
        row("picture", "BackgroundPicture/" + OneLogLine(bg->TextureName) +
                           (shown && shown->sprite ? " (found)" : " (missing: nothing is drawn)"));
        if (spiral) {
            // The colour really set on the ground image is preferred; the one derived from the
            // texture name stands in if there is no such image.
            row("ground colour",
                colourText(bg->img_BG ? bg->img_BG->color
                                      : BackgroundRunning::GroundColor(bg->TextureName)));
            row("spiral scale",
                number(bg->img_Spiral ? bg->img_Spiral->transform().localScale().x : 0.f) +
                    " (drawn from 1.2 to 1.7)");
        } else {
            row("ground colour", colourText(BackgroundRunning::GroundColor(bg->TextureName)) +
                                     " (used by the spiral kinds only)");
        }
        row("pixels/unit",
            number(ppu) + (ppu != ppuBefore ? " (halved by the blockette_ prefix)" : ""));
        // BGSpeed already includes the fixed 200, so it is taken off again to show the two parts:
        // 350 prints as "350 canvas units/s (150 + 200)".
        row("speed", number(bg->BGSpeed) + (spiral ? " degrees/s" : " canvas units/s") + " (" +
                         number(bg->BGSpeed - 200.f) + " + 200)");
        printStimulusFigures(*bg, screen);
    }
    resetProcessState();
    std::printf("log\n");
    int shown = 0;
    for (const std::string& line : lines) {
        std::printf("  %s\n", line.c_str());
        ++shown;
    }
    if (!shown) std::printf("  (nothing: every raster value is valid)\n");
    return 0;
}

}  // namespace peepster
