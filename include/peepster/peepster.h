#ifndef PEEPSTER_PEEPSTER_H
#define PEEPSTER_PEEPSTER_H
/*
 * Peepster: the C interface a host application embeds the training module through.
 *
 * A host creates one module, feeds it input and host calls, advances it one frame at a time and
 * lets it draw into an RGBA buffer of its own. The module keeps some state process-wide (the
 * training run, the event table, singleton slots), so only one module lives per process at a
 * time; destroy it and create another as often as needed.
 *
 * Threads: peepster_host_call and the input functions may be called from any thread (they only
 * queue). Every other function, and every callback, runs on the thread that calls peepster_step,
 * peepster_render and the rest: call them from one thread at a time.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library is built with hidden visibility; these declarations are its exported interface. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/// The end message of a training run, as UTF-8 bytes: "剩余时间为0，游戏结束" ("time left is 0,
/// the game is over"). It is the only message the module sends (see peepster_message_fn); a host
/// compares the message with it, byte for byte.
#define PEEPSTER_END_MESSAGE                                                                  \
    "\xE5\x89\xA9\xE4\xBD\x99\xE6\x97\xB6\xE9\x97\xB4\xE4\xB8\xBA" "0" \
    "\xEF\xBC\x8C\xE6\xB8\xB8\xE6\x88\x8F\xE7\xBB\x93\xE6\x9D\x9F"

/// An opaque module; made by peepster_create, released by peepster_destroy.
typedef struct peepster_module peepster_module;

/// What the active scene's game is doing (peepster_state.game).
enum peepster_game {
    /// No game scene is up: "Main" (idle), "RasterPreview", or nothing yet.
    PEEPSTER_GAME_NONE = 0,
    /// A game scene waits: its start panel for a tap on its start button ("开始游戏", in the
    /// middle of the panel, the lower part of the screen's centre), or the next game of a run
    /// after one ended. The countdown runs all the same.
    PEEPSTER_GAME_WAITING = 1,
    /// A game is being played.
    PEEPSTER_GAME_PLAYING = 2
};

/// The training run as it stands (peepster_get_state, peepster_state_fn).
typedef struct peepster_state {
    /// The active scene, UTF-8, NUL-terminated (truncated to 31 bytes; the scene names are
    /// shorter); "" before the first one is up.
    char scene[32];
    /// A peepster_game value.
    int game;
    /// 1 from a configuration that starts a run until that run's end message, else 0.
    int run;
    /// 1 once the last run's end message was sent (until the next run starts), else 0.
    int ended;
    /// The countdown in whole seconds as the HUD shows it.
    int seconds_shown;
    /// Game time left until the end message, in seconds (exact, for a progress bar); 0 without
    /// a run. The end message comes within one frame of it reaching 0.
    double seconds_left;
    /// Game time since the run's scene started, in seconds (the report's trainedSeconds).
    double trained_seconds;
    /// Goes up by one with every change a host may react to: a scene comes up (a reload of the
    /// same scene included: the refresh and back-to-start-panel buttons, and each game's
    /// restart), a game starts or ends, a run starts or ends. Not with the countdown's seconds.
    uint64_t revision;
} peepster_state;

/// Called at the end of a peepster_step in which the state's revision went up, with the state
/// then (valid only during the call). On the stepping thread.
typedef void (*peepster_state_fn)(void* user_data, const peepster_state* state);

/// A message from the module to the host (the end of a training run sends
/// PEEPSTER_END_MESSAGE, "剩余时间为0，游戏结束"). `message` is UTF-8 of `length` bytes, NUL-terminated, valid only
/// during the call. Called on the stepping thread, from inside peepster_step.
typedef void (*peepster_message_fn)(void* user_data, const char* message, size_t length);

/// One line of the module's log (UTF-8, no newline, NUL-terminated, valid only during the call).
/// May be called on any thread that logs, the stepping thread in practice.
typedef void (*peepster_log_fn)(void* user_data, const char* line, size_t length);

/// Set-up of a module. Fill it with peepster_config_defaults first, then change what you need,
/// so that fields added later keep sensible values.
typedef struct peepster_config {
    /// Folder of the assets (sprites, rasters, sounds); NULL or "" for the installed assets
    /// (<prefix>/share/peepster/assets, found from the library's own place; a build tree's own
    /// programs use the build's asset folder).
    const char* asset_root;
    /// File of the persistent settings (coins, upgrades, skins); NULL or "" keeps them in memory.
    /// Saved through a fresh temporary file and a rename (its mode kept, a symbolic link
    /// followed); processes that share it lock it and merge their saves, so none loses the
    /// other's coins. A file over 1 MiB or nested over 64 levels is kept aside as a corrupt one.
    const char* settings_path;
    /// View size in pixels (the size of the buffers passed to peepster_render). Default 1280x720.
    int view_width;
    int view_height;
    /// Non-zero when the view fills the device screen (the floating tips rise less). Default 0.
    int full_screen;
    /// Seed of the module's random generator. Default 1.
    uint64_t seed;
    /// Non-zero to play sound through the audio device; 0 (default) runs the silent backend,
    /// which keeps the same play state and timing.
    int audio;
    /// Non-zero (default) also writes every log line to stderr.
    int log_to_stderr;
    /// Receives messages to the host; may be NULL.
    peepster_message_fn on_message;
    /// Receives log lines; may be NULL.
    peepster_log_fn on_log;
    /// Passed back to the callbacks unchanged.
    void* user_data;
    /// Receives the training state whenever its revision goes up; may be NULL.
    peepster_state_fn on_state;
} peepster_config;

/// Fills `config` with the defaults described at each field. NULL is ignored.
void peepster_config_defaults(peepster_config* config);

/// Creates the module and starts loading its idle scene "Main" (it is up after the first
/// peepster_step). `config` NULL means the defaults. Returns NULL, with a log line saying why,
/// when a module already lives in this process, the asset folder does not exist or holds none
/// of the module's assets (the line names the folder), or the set-up fails.
peepster_module* peepster_create(const peepster_config* config);

/// Destroys the module: every scene object goes away with its calls, settings reach the disk,
/// and the process-wide state is put back, so that the next peepster_create starts clean.
/// NULL is ignored. The handle is invalid afterwards.
void peepster_destroy(peepster_module* module);

/// Calls `method` with the text `arg` on the scene object named `object` (NULL or "" means
/// "GameRoot", which receives "ReceiveGameConfigMessage" with the JSON training configuration).
/// Safe from any thread; the call is queued and delivered at the next frame, in arrival order.
/// Calls made before the first scene is up are kept and delivered once it is. `arg` NULL is "".
/// Returns 0, or -1 for a NULL module or method, a call longer than 1 MiB (1,048,576 bytes:
/// object, method and arg together) or when the calls queued since the last frame already hold
/// 64 MiB (each refusal is logged). A configuration nested deeper than 64 arrays or objects is
/// refused when it is delivered, with a log line, as any text that does not parse.
int peepster_host_call(peepster_module* module, const char* object, const char* method,
                       const char* arg);

/// Pointer (touch or left mouse button) events, in view pixels with (0, 0) at the TOP-left
/// corner, as hosts and windows count them. Safe from any thread; they apply at the next frame.
/// A press and release queued for the same frame still count as a one-frame hold.
void peepster_pointer_down(peepster_module* module, float x, float y);
void peepster_pointer_up(peepster_module* module, float x, float y);
void peepster_pointer_move(peepster_module* module, float x, float y);

/// A digit key 0-9 went down (1 ends the training run, 2 starts a sample run: debug keys).
/// Other values are ignored. Safe from any thread.
void peepster_key_down(peepster_module* module, int digit);

/// Advances one frame of `seconds` real time (a frame counts at most 1/3 s, so a host that was
/// paused loses at most one countdown tick). Returns 0, or -1 for a NULL module or a frame that
/// failed (out of memory, say; logged): the module stays usable, and peepster_destroy releases
/// it even while memory is still short.
int peepster_step(peepster_module* module, double seconds);

/// Draws the current frame into the host's buffer: `height` rows of `pitch` bytes (0 means
/// width * 4; any pitch of at least width * 4 works, a multiple of 4 on a 4-byte aligned buffer
/// saves a copy), each pixel four bytes R, G, B, A. The frame is opaque: A is 255 in every pixel
/// (the buffer may be shown as it is, or read as RGBX); the bytes beyond width * 4 in a row
/// are left as they were. When the buffer's size differs from the view size, the view takes the
/// buffer's size. Returns 0, or -1 for bad arguments: a NULL buffer, a size below 1, a side over
/// 8192, a pitch below width * 4, or a buffer of 2 GiB or more (pitch * height).
int peepster_render(peepster_module* module, uint8_t* rgba, int width, int height, int pitch);

/// Lets up to `threads` threads draw each frame (the calling thread and threads of the module's
/// own, each drawing bands of rows of the large pictures). 1, the default, draws on the calling
/// thread alone; values above 64 are taken as 64. The pixels are the same for any number.
/// Call it between frames, from the thread that renders. Returns 0, or -1 for a NULL module or
/// a value below 1 (which changes nothing).
int peepster_set_draw_threads(peepster_module* module, int threads);

/// The view changed size (pixels) or went in or out of full screen. Sizes below 1 become 1,
/// sizes over 8192 (the largest view side) become 8192.
void peepster_set_screen(peepster_module* module, int width, int height, int full_screen);

/// Writes the name of the active scene ("" before the first one is up) into `buf` of `len`
/// bytes, truncated and NUL-terminated when `len` > 0. Returns the name's full length in bytes
/// (like snprintf), or -1 for a NULL module.
int peepster_active_scene(peepster_module* module, char* buf, size_t len);

/// Fills `state` with the training run's state now (see peepster_state). Returns 0, or -1 for a
/// NULL module or state.
int peepster_get_state(peepster_module* module, peepster_state* state);

/// Writes the training report of the current run (or the last one, once it has ended) into
/// `buf` of `len` bytes, truncated and NUL-terminated when `len` > 0; `buf` NULL with `len` 0
/// asks for the size. Returns the report's full length in bytes without the NUL (like
/// snprintf), or -1 for a NULL module. The report is one JSON object (UTF-8):
///   "configuration": {"received": the text as it arrived, "inForce": the values in force after
///                     validation} (null before a configuration started a run),
///   "stimulus": {"periodUnits" (sliding pictures: the spatial period along the motion, canvas
///                units) or "arms" (spirals), "temporalHz" (light-dark cycles a second at a
///                fixed point of the screen), "aboveFlashGuideline" (over 3 a second)} (null
///                until the raster is up; measuring it takes tens of milliseconds, once); a
///                tiled picture turned as a spiral has "arms" null and its figures by radius
///                instead: "radial" [{"at": "centre"|"half"|"edge", "radiusUnits", "cycles",
///                "hz"}], "highestHz", "highestAtUnits", "spiralScale",
///                "smallestScaleHighestHz" (temporalHz is then the highest),
///   "scene", "configuredSeconds" (SceneTime), "trainedSeconds" (game time from the scene
///   start to the end message, or so far; the end comes within a frame of SceneTime), "ended" (true once the end message was sent),
///   "games": [{"startedAt", "endedAt" (seconds since the scene started; null while playing),
///              "score", "level" (games with levels), "coinsBanked" (games that bank coins),
///              "outcome": "died", "won", "refreshed", "training ended" or "playing"}].
/// The report is read, never sent: the end message stays the only message to the host.
int peepster_report(peepster_module* module, char* buf, size_t len);

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* PEEPSTER_PEEPSTER_H */
