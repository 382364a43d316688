#pragma once
// What the render and UI tests share: colours and their comparison, SVG rectangles, a temporary
// asset folder and an engine configuration for a screen of a given size.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/view.h"

namespace render_test {

/// A pixel as a buffer target holds it.
using Rgba = engine::BufferView::Rgba;
/// Pure colours the test pictures are drawn in.
inline constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

/// An SVG rectangle of `fill` at (`x`, `y`), `w` x `h` pixels.
inline std::string rect(int x, int y, int w, int h, const char* fill) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>";
}

/// Equal but for the rounding of scaling and blending (8 per channel).
inline bool near(Rgba a, Rgba b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= 8; };
    return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}
/// "(r,g,b,a)", for failure messages.
inline std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

/// Keeps the engine's log lines off stderr for its lifetime.
struct QuietLog {
    QuietLog() { engine::Log::setStderr(false); }
    ~QuietLog() { engine::Log::setStderr(true); }
};

/// A fresh folder under the system's temporary one (`prefix`, the process id and a count),
/// removed with all it holds at the end.
struct TempAssetDir {
    std::filesystem::path dir;
    explicit TempAssetDir(const std::string& prefix) {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(getpid()) + "_" + std::to_string(n++));
    }
    ~TempAssetDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;
};

/// An engine configuration over the assets in `root` with a screen of `w` x `h` pixels.
inline engine::EngineConfig screenConfig(const std::filesystem::path& root, int w, int h) {
    engine::EngineConfig c;
    c.assetRoot = root;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

}  // namespace render_test
