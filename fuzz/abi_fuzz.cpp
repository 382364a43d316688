// A random-call fuzzer of the C ABI: each session, drawn from one seed, makes a settings file,
// creates a module with random set-up, and calls every exported function in random order with
// random arguments (RotorAce-heavy configurations, odd screen sizes and pitches, deep JSON,
// bad numbers), checking what the header promises of each result. Run it under the sanitizers
// (the asan build): a crash, a sanitizer report or a broken promise ends it with the seed.
//
//   abi_fuzz --seconds 60              sessions from seed 1 until a minute has passed
//   abi_fuzz --seconds 14400 --from 9  four hours, from seed 9
//   abi_fuzz --seed 1234 --verbose     replays session 1234 alone, printing every call
//
// A session that runs longer than --session-limit seconds (default 120) counts as a hang.
//
// A session depends on its seed alone, so a replay repeats it call by call.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "peepster/peepster.h"

namespace {

namespace fs = std::filesystem;

// Drives the C interface with random calls and aborts on the first result that breaks a rule.
// main() turns the options into a sequence of seeds and runs one Session per seed under an alarm.
// A Session makes a temporary folder and a settings file in it, creates the module, makes calls_
// random calls and destroys the module before deleting the folder. Every random choice comes from
// the session's one generator, so adding, removing or reordering a draw changes what all later
// calls of a given seed do. The callbacks check what the module hands out while those calls run.
bool verbose = false;

struct Counts {
    long messages = 0;
    long logs = 0;
};

// The length must equal the distance to the NUL, so a message that holds a NUL inside it fails as
// well as one with a wrong length.
void onMessage(void* user, const char* message, size_t length) {
    if (std::strlen(message) != length) {
        std::fprintf(stderr, "abi_fuzz: message length %zu but %zu bytes to the NUL\n", length,
                     std::strlen(message));
        std::abort();
    }
    ++static_cast<Counts*>(user)->messages;
}

void checkState(const peepster_state& state) {
    // The search stays within the array, so an unterminated scene name is found without reading
    // past its end.
    if (std::memchr(state.scene, '\0', sizeof state.scene) == nullptr) std::abort();
    if (state.run < 0 || state.run > 1 || state.ended < 0 || state.ended > 1) std::abort();
    if (!std::isfinite(state.seconds_left) || !std::isfinite(state.trained_seconds)) std::abort();
}

void onState(void*, const peepster_state* state) {
    checkState(*state);
}

void onLog(void* user, const char* line, size_t length) {
    if (std::strlen(line) != length) std::abort();
    ++static_cast<Counts*>(user)->logs;
}

// Callers compute in long long and narrow here: 4 * 2147483647 = 8589934588 becomes 2147483647
// instead of wrapping round.
int clampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

extern "C" void onAlarm(int) {
    // A signal handler may interrupt code that holds the stdio or heap lock, so it uses just write
    // and abort, which are async-signal-safe. The - 1 leaves out the terminating NUL.
    static const char kText[] =
        "abi_fuzz: broken promise: the session hangs (over its time limit)\n";
    (void)!write(2, kText, sizeof kText - 1);
    std::abort();
}

// abort runs no destructors and never returns to run(), so the session's temporary folder stays on
// disk after a failure.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "abi_fuzz: broken promise: %s\n", what);
    std::abort();
}

class Session {
public:
    Session(uint64_t seed, int calls) : rng_(seed), seed_(seed), calls_(calls) {}

    // The module is destroyed before the folder is removed, so the folder its settings path points
    // into outlasts it.
    void run() {
        std::string dir = (fs::temp_directory_path() / "abi_fuzz_XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, which is why dir is a modifiable
        // string and is copied to dir_ only afterwards.
        if (!mkdtemp(dir.data())) broken("no temporary folder");
        dir_ = dir;
        makeSettings();
        create();
        for (int i = 0; i < calls_; ++i) call();
        destroy();
        std::error_code ec;
        // makeSettings() may have left entries with reduced permissions, so the owner's rights are
        // put back before the removal.
        fs::permissions(dir_, fs::perms::all, ec);
        for (auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

private:
    uint64_t u64() { return rng_(); }
    // Gives 0 to n - 1. n must be positive: 0 would divide by zero.
    int below(int n) { return static_cast<int>(u64() % static_cast<uint64_t>(n)); }
    // below(100) gives 0 to 99, so chance(3) is true for 0, 1 and 2, and chance(0) never is. Each
    // call uses up one draw whatever its outcome.
    bool chance(int percent) { return below(100) < percent; }
    void say(const std::string& text) {
        if (verbose) std::printf("%s\n", text.c_str());
    }

    // Sizes: mostly ordinary, sometimes tiny, odd, very flat or very tall, or beyond any bound.
    int size() {
        switch (below(8)) {
            case 0:
                return 1 + below(4);
            case 1:
                return 1 + below(100);
            case 2:
                return 100 + below(1000);
            case 3:
                // Runs from 4000 to 12999, so it falls on both sides of the 8192 limit that
                // render() applies.
                return 4000 + below(9000);
            case 4:
                return std::numeric_limits<int>::max() - below(3);
            case 5:
                // Gives 0 down to -999, so zero is covered here along with the negative sizes.
                return -below(1000);
            default:
                return 200 + below(1200);
        }
    }

    // Half of the draws are ordinary frame lengths, from 1/10 s down to 1/69 s; the other half are
    // one each of negative, NaN, infinite, huge and zero.
    double seconds() {
        switch (below(10)) {
            case 0:
                return -1.0;
            case 1:
                return std::numeric_limits<double>::quiet_NaN();
            case 2:
                return std::numeric_limits<double>::infinity();
            case 3:
                return 1e300;
            case 4:
                return 0.0;
            default:
                return 1.0 / (10 + below(60));
        }
    }

    float coordinate() {
        switch (below(8)) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                return std::numeric_limits<float>::infinity();
            case 2:
                return -1e30f;
            default:
                // Ranges from -100 to 1899, so some finite points lie left of or above the origin.
                return static_cast<float>(below(2000)) - 100.f;
        }
    }

    // Only opening brackets are produced and none is closed, so the text is never complete JSON;
    // the parser has to get through the nesting before it can find that out.
    std::string deep(int levels) {
        const bool arrays = chance(50);
        return std::string(static_cast<size_t>(levels), arrays ? '[' : '{');
    }

    std::string configuration() {
        static const char* kScenes[] = {"RotorAce", "RotorAce",      "RotorAce", "Flapwing",
                                        "Skyhop",   "RasterPreview", "Main",     "Nowhere"};
        static const char* kRasters[] = {"thebigsquare_blackandred",
                                         "spiral_blue",
                                         "blockette_stripes_blue",
                                         "checker_blue",
                                         "../etc",
                                         ""};
        // Values 0 to 3 give malformed or empty text; the other 8 of 12 go on to build a
        // well-formed object with doubtful values.
        switch (below(12)) {
            case 0:
                return deep(10 + below(100000));
            case 1:
                return "{\"SceneTime\":" + deep(60 + below(10)) + "}";
            case 2:
                // One byte value repeated up to 2999 times. When that byte is 0, the call sees an
                // empty string, because the argument is passed as a C string.
                return std::string(static_cast<size_t>(below(3000)), static_cast<char>(below(256)));
            case 3:
                return "";
            default:
                break;
        }
        nlohmann::json c;
        // One time in ten the result is 0 to -99. Otherwise it is 1 to 30 mostly, and up to 100000
        // in a fifth of the draws.
        c["SceneTime"] = chance(10) ? -below(100) : 1 + below(chance(20) ? 100000 : 30);
        c["SceneName"] = kScenes[below(8)];
        // Gives -1 to 7, so the raster kinds 0 to 5 are mixed with numbers just outside them on
        // both sides.
        c["RasterTypeID"] = below(9) - 1;
        c["RasterName"] = kRasters[below(6)];
        c["RasterSpeed"] = chance(10) ? 1e30 : below(500);
        if (chance(10)) c["Extra"] = nlohmann::json::array({1, 2, 3});
        return c.dump();
    }

    // The settings file the module starts with: none, good, bad in one of many ways.
    void makeSettings() {
        settings_ = dir_ / "settings.json";
        auto write = [&](const std::string& text) {
            std::ofstream(settings_, std::ios::binary) << text;
        };
        switch (below(12)) {
            case 0:
                // The path is set but no file exists, so the module starts with a name it can only
                // write to.
                break;  // none yet
            case 1:
                write(
                    R"({"int":{"armorLvl":3,"playerGunLvl":5,"dronesLvl":2},"float":{"coin":123456}})");
                break;
            case 2:
                write(R"({"int":{"coin":50,"armorLvl":-7,"dronesLvl":2147483647},"float":{}})");
                break;
            case 3:
                write(deep(1000 + below(200000)));
                break;
            case 4:
                write(R"({"int":{},"float":{"coin":"Infinity"},"newer":{"x":[1,2]}})");
                break;
            case 5: {
                std::string junk(static_cast<size_t>(below(4096)), '\0');
                for (char& c : junk) c = static_cast<char>(below(256));
                write(junk);
                break;
            }
            case 6:
                fs::create_directories(settings_);  // a folder in its place: saves fail
                break;
            case 7: {
                write(R"({"int":{"armorLvl":2}})");
                // The file is written first and made read-only after, since the stream could not
                // open it for writing the other way round.
                fs::permissions(settings_, fs::perms(0444));
                break;
            }
            case 8: {
                fs::create_directories(dir_ / "real");
                std::ofstream(dir_ / "real" / "s.json") << R"({"float":{"coin":10}})";
                // The link's target is relative, so it resolves from the folder that holds the
                // link, dir_.
                fs::create_symlink("real/s.json", settings_);
                break;
            }
            case 9:
                settings_.clear();  // in memory
                break;
            default:
                write(R"({"float":{"coin":)" + std::to_string(below(100000)) + "}}");
                break;
        }
        say("settings " + settings_.string());
    }

    // Draws a configuration, starts the module and checks that it starts exactly when it should.
    // After a start without assets module_ stays null, and the session goes on calling the
    // interface with a null module.
    void create() {
        peepster_config c;
        peepster_config_defaults(&c);
        c.log_to_stderr = 0;
        c.seed = u64();
        c.view_width = chance(70) ? 320 + below(1000) : size();
        c.view_height = chance(70) ? 240 + below(800) : size();
        c.full_screen = below(2);
        c.on_message = onMessage;
        c.on_log = onLog;
        if (chance(50)) c.on_state = onState;
        // The module keeps this address for its callbacks, so the Session must stay in place until
        // destroy() has run.
        c.user_data = &counts_;
        // settings and bogus are named locals because c holds bare pointers into them, which must
        // stay valid through peepster_create.
        const std::string settings = settings_.string();
        c.settings_path = settings.c_str();
        const std::string bogus = (dir_ / "no assets").string();
        const bool noAssets = chance(3);
        if (noAssets) c.asset_root = bogus.c_str();
        // A null configuration replaces the whole of c, the missing asset folder included, so a
        // start is then expected even when noAssets is true. The callbacks set above are not
        // passed in that case either.
        const bool defaults = chance(2);
        say("create " + std::to_string(c.view_width) + "x" + std::to_string(c.view_height));
        module_ = peepster_create(defaults ? nullptr : &c);
        if (!defaults && noAssets && module_) broken("a module started without assets");
        if ((defaults || !noAssets) && !module_) broken("a module did not start");
    }

    void destroy() {
        say("destroy");
        // May be given a null module, when the last create() ran without assets.
        peepster_destroy(module_);
        module_ = nullptr;
    }

    // One draw out of 20 picks the call: 4 values send a configuration, 5 step, 2 render, 3 play
    // (17 to 19, the default), and each value from 11 to 16 has a case of its own. Results are
    // checked only where the outcome is known in advance.
    void call() {
        switch (below(20)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const std::string arg = configuration();
                const char* method = chance(90) ? "ReceiveGameConfigMessage" : "NoSuchMethod";
                say("host_call " + std::to_string(arg.size()) + " bytes");
                // Unknown objects, unknown methods and a null method are all possible here, so the
                // return value decides nothing; the call just has to come back.
                const int rc = peepster_host_call(module_, chance(10) ? "Nobody" : nullptr,
                                                  chance(2) ? nullptr : method, arg.c_str());
                (void)rc;
                break;
            }
            case 4:
            case 5:
            case 6:
            case 7:
            case 8: {
                const int frames = 1 + below(chance(10) ? 300 : 30);
                say("step x" + std::to_string(frames));
                for (int f = 0; f < frames; ++f) {
                    const double s = chance(95) ? 1.0 / 60.0 : seconds();
                    // With a live module each step must succeed, even for a NaN, infinite or
                    // negative length. Without one the result is left open.
                    if (peepster_step(module_, s) != 0 && module_) broken("step failed");
                }
                break;
            }
            case 9:
            case 10:
                render();
                break;
            case 11: {
                const int w = size(), h = size();
                say("set_screen " + std::to_string(w) + "x" + std::to_string(h));
                peepster_set_screen(module_, w, h, below(2));
                break;
            }
            case 12: {
                const float x = coordinate(), y = coordinate();
                say("pointer");
                switch (below(3)) {
                    case 0:
                        peepster_pointer_down(module_, x, y);
                        break;
                    case 1:
                        peepster_pointer_up(module_, x, y);
                        break;
                    default:
                        peepster_pointer_move(module_, x, y);
                        break;
                }
                break;
            }
            case 13:
                say("key");
                // Mostly keys 0 to 9; otherwise anything from -536870912 to 536870911, as below(1
                // << 30) is shifted down by half its range.
                peepster_key_down(module_, chance(80) ? below(10) : below(1 << 30) - (1 << 29));
                break;
            case 14:
                activeScene();
                break;
            case 15:
                if (chance(50)) {
                    report();
                } else {
                    say("get_state");
                    peepster_state state;
                    const int rc = peepster_get_state(module_, chance(5) ? nullptr : &state);
                    if (rc == 0) checkState(state);
                }
                break;
            case 16:
                if (chance(30)) {
                    // Gives 1 to 8 mostly, otherwise -50 to 149, so zero and negative counts turn
                    // up too.
                    const int threads = chance(80) ? 1 + below(8) : below(200) - 50;
                    say("set_draw_threads " + std::to_string(threads));
                    const int rc = peepster_set_draw_threads(module_, threads);
                    // The two sides must agree: a count of 1 or more has to be accepted and any
                    // other refused. For -5 the left side is false, so a result of 0 is the
                    // failure.
                    if (module_ && (threads >= 1) != (rc == 0)) broken("set_draw_threads");
                } else if (chance(30)) {
                    // Replaces the module in mid-session; the calls that follow use the new one,
                    // or null if it was created without assets.
                    destroy();
                    create();
                }
                break;
            default: {
                // A session that stays in RotorAce long enough to bank coins and buy upgrades.
                say("play");
                peepster_pointer_down(module_, 100, 100);
                // Holds the pointer down for 120 steps of 1/30 s, which is 4 seconds of play.
                for (int f = 0; f < 120; ++f) peepster_step(module_, 1.0 / 30.0);
                peepster_pointer_up(module_, 100, 100);
                break;
            }
        }
    }

    // Works out beforehand whether the size and pitch are usable, then requires the module to
    // agree.
    void render() {
        int w = chance(80) ? 1 + below(400) : size();
        int h = chance(80) ? 1 + below(300) : size();
        int pitch = 0;
        switch (below(4)) {
            case 0:
                break;
            case 1:
                pitch = clampToInt(4LL * w + below(13));  // odd pitches too
                break;
            case 2:
                // Falls 1 to 3 bytes short of a full row: for w = 300 a row needs 1200 bytes and
                // the pitch is 1197 to 1199.
                pitch = clampToInt(4LL * w - 1 - below(3));
                break;
            default:
                pitch = below(5000);
        }
        // A pitch of 0 stands for tightly packed rows of 4 bytes per pixel. The sums are in long
        // long because w may be close to the largest int.
        const long long rowBytes = pitch == 0 ? 4LL * w : pitch;
        const bool sensible = w >= 1 && h >= 1 && w <= 8192 && h <= 8192 && rowBytes >= 4LL * w;
        // The fuzzer's own buffers stay small; the module must refuse the rest without touching.
        const long long bytes = sensible ? rowBytes * h : 0;
        // Usable sizes above 64 MiB are left out: 8192 x 8192 would need 256 MiB.
        if (bytes > (64LL << 20)) return;
        // Starting one byte in gives an unaligned buffer now and then.
        const size_t shift = chance(20) ? 1 : 0;
        // At least one byte is allocated, so start is a real pointer even for an unusable size. A
        // write beyond that one byte would then overrun the vector, where a sanitizer can see it.
        std::vector<uint8_t> buffer(static_cast<size_t>(std::max(bytes, 1LL)) + shift);
        uint8_t* start = buffer.data() + shift;
        say("render " + std::to_string(w) + "x" + std::to_string(h) + " pitch " +
            std::to_string(pitch));
        const int rc = peepster_render(module_, sensible ? start : (chance(50) ? nullptr : start),
                                       w, h, pitch);
        if (module_ && sensible && start && rc != 0) broken("render refused a usable buffer");
        // Holds with or without a module: bad dimensions must never be reported as drawn.
        if (!sensible && rc == 0) broken("render took an unusable buffer");
    }

    void activeScene() {
        char buf[64];
        // Gives 0 to 64, so the stated length never exceeds buf. Length 0 goes with a null buffer.
        const size_t len = static_cast<size_t>(below(65));
        say("active_scene " + std::to_string(len));
        // Filling buf with a non-zero byte means that a NUL found later was written by the call
        // and not left over on the stack.
        std::memset(buf, 'x', sizeof buf);
        const int n = peepster_active_scene(module_, len ? buf : nullptr, len);
        if (!module_) {
            if (n != -1) broken("active_scene of no module");
            return;
        }
        if (n < 0) broken("active_scene failed");
        if (len > 0 && std::memchr(buf, '\0', len) == nullptr)
            broken("active_scene not terminated");
    }

    // Asks for the size with a null buffer, then fetches the text into n + 1 bytes to leave room
    // for the NUL. Nothing may change the report between the two calls, as both must return the
    // same n.
    void report() {
        say("report");
        const int n = peepster_report(module_, nullptr, 0);
        if (!module_) {
            if (n != -1) broken("report of no module");
            return;
        }
        if (n < 0) broken("report failed");
        std::string text(static_cast<size_t>(n) + 1, '\0');
        if (peepster_report(module_, text.data(), text.size()) != n) broken("report changed size");
        // Drops the extra byte so that only the report's own n characters are parsed.
        text.resize(static_cast<size_t>(n));
        if (!nlohmann::json::accept(text)) broken("report is not JSON");
    }

    std::mt19937_64 rng_;
    uint64_t seed_;
    int calls_;
    fs::path dir_;
    fs::path settings_;
    peepster_module* module_ = nullptr;
    Counts counts_;
};

}  // namespace

int main(int argc, char** argv) {
    uint64_t from = 1;
    long sessions = -1;
    double limit = 0;
    int calls = 120;
    unsigned sessionLimit = 120;
    bool one = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "abi_fuzz: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            // Moves the loop's own i forward through the reference capture, so the value is not
            // taken for an option on the next pass.
            return argv[++i];
        };
        if (a == "--seed") {
            from = std::strtoull(next(), nullptr, 10);
            one = true;
        } else if (a == "--from") {
            from = std::strtoull(next(), nullptr, 10);
        } else if (a == "--sessions") {
            sessions = std::strtol(next(), nullptr, 10);
        } else if (a == "--seconds") {
            limit = std::strtod(next(), nullptr);
        } else if (a == "--session-limit") {
            sessionLimit = static_cast<unsigned>(std::strtoul(next(), nullptr, 10));
        } else if (a == "--calls") {
            calls = std::atoi(next());
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: abi_fuzz [--seed N | --from N] [--sessions N] [--seconds S] "
                         "[--calls N] [--session-limit S] [--verbose]\n");
            return 2;
        }
    }
    // A replay is one session, whatever --sessions says.
    if (one) sessions = 1;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a replay's last call shows before a crash
    // With neither a count nor a time limit the loop below would have nothing to stop it, so a run
    // without options plays just one session.
    if (sessions < 0 && limit <= 0) sessions = 1;
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (uint64_t seed = from;; ++seed) {
        if (sessions >= 0 && done >= sessions) break;
        // The time is looked at between sessions only, so the last one may run past the limit.
        // When a count is given too, whichever is reached first ends the run.
        if (limit > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
                limit)
            break;
        // The seed goes to stderr first, so a crash's report follows the seed that made it.
        std::fprintf(stderr, "abi_fuzz: session %llu\n", static_cast<unsigned long long>(seed));
        std::signal(SIGALRM, onAlarm);
        // Each session starts a fresh countdown. A --session-limit of 0 sets no alarm at all, and
        // so no limit.
        alarm(sessionLimit);
        Session(seed, calls).run();
        // Cancels the pending alarm, so it cannot go off once the session is over.
        alarm(0);
        ++done;
    }
    std::printf("abi_fuzz: %ld sessions from seed %llu, no fault\n", done,
                static_cast<unsigned long long>(from));
    return 0;
}
