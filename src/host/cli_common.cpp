/*
 * Helpers the subcommands call before, during and after a run: they fetch configuration text,
 * format output lines, write the report and the numbered screenshots, and choose the settings
 * path. An expected failure comes back as an empty optional, false or an empty path, so the caller
 * picks the exit status. Only ScreenshotWriter keeps state between calls: its folder, a count and
 * a reused view.
 */
#include "host/cli_common.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/atomic_file.h"
#include "engine/platform/json_limits.h"
#include "engine/platform/log.h"
#include "engine/render/view.h"
#include "frame/static_date.h"
#include "host/module.h"

namespace peepster {

std::optional<std::string> readConfigArgument(std::string_view fileOrJson, std::string* error) {
    size_t first = fileOrJson.find_first_not_of(" \t\r\n");
    // The first character that is not blank decides, and nothing is parsed here: "  {bad" is
    // returned as JSON text. An argument of blanks alone leaves `first` at npos and is tried as a
    // path.
    if (first != std::string_view::npos && fileOrJson[first] == '{') return std::string(fileOrJson);
    std::ifstream in{std::filesystem::path(std::string(fileOrJson)), std::ios::binary};
    if (!in) {
        if (error) *error = "cannot read configuration file '" + std::string(fileOrJson) + "'";
        return std::nullopt;
    }
    // Read no further than the limit: a configuration is a few hundred bytes.
    std::string text(engine::kMaxJsonMessage + 1, '\0');
    // A short file sets the stream's fail bit, which is no error here: gcount() tells how much
    // arrived. The spare byte in the buffer separates a file of exactly the limit, which passes,
    // from a longer one, which fills it and is refused.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > engine::kMaxJsonMessage) {
        if (error)
            *error = "configuration file '" + std::string(fileOrJson) + "' is longer than " +
                     std::to_string(engine::kMaxJsonMessage) + " bytes";
        return std::nullopt;
    }
    return text;
}

std::string escapeLine(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (char c : message) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string statusLine(double simulatedSeconds, std::string_view scene) {
    char head[48];
    std::snprintf(head, sizeof head, "[t=%.1fs] scene=", simulatedSeconds);
    // The time is whatever StaticDate holds at this call, not something worked out from
    // `simulatedSeconds`.
    return head + std::string(scene) + " time=" + StaticDate::GetSecondTrianTime();
}

bool writeReportFile(const std::filesystem::path& file, const std::string& json) {
    std::string why;
    if (!engine::writeFileAtomically(file, json, {}, &why)) {
        std::fprintf(stderr, "peepster: cannot write the report '%s': %s\n", file.string().c_str(),
                     why.c_str());
        return false;
    }
    return true;
}

bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Checked before the display variables, because a display may be named while SDL is told not
    // to use it.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        std::string_view d = driver;
        if (d == "dummy" || d == "offscreen") return false;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

ScreenshotWriter::ScreenshotWriter(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) engine::log("screenshots: cannot create '" + dir_.string() + "': " + ec.message());
}

// Defined here because unique_ptr needs the complete BufferView to delete it, and the header only
// declares that class.
ScreenshotWriter::~ScreenshotWriter() = default;

bool ScreenshotWriter::write(Module& module) {
    if (dir_.empty()) return false;
    engine::Engine& e = module.engine();
    if (!view_ || view_->width() != e.screenWidth() || view_->height() != e.screenHeight())
        view_ = std::make_unique<engine::BufferView>(e.screenWidth(), e.screenHeight());
    module.renderTo(*view_);
    char name[32];
    // The count goes up only after a successful write, so a failed shot's number is used again and
    // the sequence has no gaps.
    std::snprintf(name, sizeof name, "frame_%04d.png", count_ + 1);
    if (!view_->writePng(dir_ / name)) {
        engine::log("screenshots: cannot write '" + (dir_ / name).string() + "'");
        return false;
    }
    ++count_;
    return true;
}

std::filesystem::path settingsPathFor(const std::optional<std::string>& option) {
    if (option) return *option;
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "peepster" / "settings.json";
}

}  // namespace peepster
