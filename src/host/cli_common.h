#pragma once
// Pieces the `peepster` subcommands share: reading a configuration given as a file or as JSON
// text, one-line framing of messages, the status line, screenshots, and display detection.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class BufferView;
}

namespace peepster {

class Module;

/// The configuration argument of `run` and `check-config`: JSON text when it starts with '{'
/// (after blanks), else the path of a file holding it. Nothing, with `error` set, when the file
/// cannot be read.
std::optional<std::string> readConfigArgument(std::string_view fileOrJson, std::string* error);

/// `message` as one line: a back-slash becomes "\\", a newline "\n" and a carriage return
/// "\r" (two characters each), so one message is one line and can be read back exactly.
std::string escapeLine(std::string_view message);

/// The per-second status line "[t=12.0s] scene=Flapwing time=00:48" (the countdown as the HUD
/// shows it).
std::string statusLine(double simulatedSeconds, std::string_view scene);

/// Writes `json` to `file` whole: into a fresh temporary file beside it (exclusive creation, so
/// a link planted there is never followed), then renamed over it, so that a reader never sees
/// half a report. False, with a line on stderr, when it cannot be written.
bool writeReportFile(const std::filesystem::path& file, const std::string& json);

/// True when a window can be opened: a display is named ($DISPLAY or $WAYLAND_DISPLAY) and SDL
/// is not told to use its dummy or offscreen video driver.
bool displayAvailable();

/// The settings file of `run` and `bridge`: `option` when given (an empty text keeps the
/// settings in memory, which the empty path says), else "peepster/settings.json" in the user's
/// data folder ($XDG_DATA_HOME, or ~/.local/share; in memory when neither can be found).
std::filesystem::path settingsPathFor(const std::optional<std::string>& option);

/// Writes frame_0001.png, frame_0002.png, ... into one folder.
class ScreenshotWriter {
public:
    /// Creates `dir` if needed; an empty path writes nothing.
    explicit ScreenshotWriter(std::filesystem::path dir);
    ~ScreenshotWriter();
    bool enabled() const { return !dir_.empty(); }
    /// Renders the module's current frame at its screen size into the next file. False (and a
    /// log line) when the file cannot be written.
    bool write(Module& module);
    int written() const { return count_; }

private:
    std::filesystem::path dir_;
    int count_ = 0;
    // Kept between shots: every new target would upload every picture again.
    std::unique_ptr<engine::BufferView> view_;
};

/// The options of `peepster run`.
struct RunOptions {
    std::string config;
    bool headless = false;
    int fps = 60;
    /// Simulated seconds; below 0: until the training has ended and "Main" is back.
    double seconds = -1;
    uint64_t seed = 1;
    std::string screenshots;
    bool bot = false;
    /// --bot-skill: "" for the bots' own play, else a BotSkill name (implies --bot).
    std::string botSkill;
    int width = 1280;
    int height = 720;
    bool keepGoing = false;
    bool audio = true;
    /// Training report file, written at the start, when the run ends and at exit; "" for none.
    std::string report;
    /// --settings: unset for the user's data folder, "" for memory only.
    std::optional<std::string> settings;
    /// --threads: threads that may draw a frame's rows (1: the stepping thread alone).
    int threads = 1;
};
int runCommand(const RunOptions& options);

/// The options of `peepster bridge`.
struct BridgeOptions {
    bool headless = false;
    int fps = 60;
    uint64_t seed = 1;
    double seconds = 0;
    std::string screenshots;
    bool realtime = false;
    bool log = false;
    bool bot = false;
    /// --bot-skill, as for `run`.
    std::string botSkill;
    int width = 1280;
    int height = 720;
    /// A "\state" marker after every frame in which the training state's revision went up.
    bool states = false;
    /// Training report file, written at the start, when a run ends and at exit; "" for none.
    std::string report;
    /// --settings, as for `run`.
    std::optional<std::string> settings;
    /// --threads, as for `run`.
    int threads = 1;
};
int bridgeCommand(const BridgeOptions& options);

/// How `peepster check-config` is to see the stimulus: the screen (its size in pixels, and its
/// density and the viewing distance when known; 0 for unknown).
struct CheckConfigScreen {
    int width = 1280;
    int height = 720;
    double ppi = 0.0;
    double distanceCm = 0.0;
};

/// `peepster check-config`: 0 for a record that parses, 1 otherwise.
int checkConfigCommand(std::string_view fileOrJson, const CheckConfigScreen& screen = {});

/// `peepster contact-sheet`: 0 when the picture was written.
int contactSheetCommand(const std::filesystem::path& out, int columns, int cell);

}  // namespace peepster
