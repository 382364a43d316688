// The `peepster` program: the module in a window or headless, a JSON-lines bridge for hosts and
// tests, a configuration checker and the raster contact sheet.

#include <CLI/CLI.hpp>
#include <cstdio>

#include "host/cli_common.h"

// Each option is bound by reference to a field or local of main. Parsing fills these, then calls
// the chosen subcommand's callback, which runs the whole command and leaves its status in `rc`.
// The bound variables therefore have to live until parsing returns, and declaring one in an inner
// block would leave its option with a dangling reference.
int main(int argc, char** argv) {
    CLI::App app{"Peepster: timed visual training games behind a moving raster."};
    // Without this, `peepster` alone would parse successfully, run no callback and exit with
    // status 0; now it is a usage error.
    app.require_subcommand(1);
    int rc = 0;

    peepster::RunOptions run;
    CLI::App* runCmd = app.add_subcommand("run",
                                          "Play a training configuration: in a window (real time) "
                                          "when a display exists, else headless "
                                          "(fixed steps). stdout gets one status line per "
                                          "simulated second, \"[t=12.0s] scene=Flapwing "
                                          "time=00:48\", and one line per message to the host, "
                                          "\"[t=63.0s] message: <text>\"; the log goes "
                                          "to stderr. Without --seconds it stops once the "
                                          "training has ended and \"Main\" is back (unless "
                                          "--keep-going); with --seconds it runs that many "
                                          "simulated seconds.");
    // The text is stored as typed. runCommand lets readConfigArgument tell JSON from a path, and a
    // file that cannot be read ends the run with status 2 before a module is created.
    runCmd->add_option("--config", run.config,
                       "Training configuration: a JSON object, or a file holding one; delivered as "
                       "GameRoot.ReceiveGameConfigMessage once \"Main\" is up");
    // Not the only way to get there: runCommand also turns headless when no display is found or
    // the window does not open, and sound goes off with it.
    runCmd->add_flag("--headless", run.headless, "No window: fixed steps of 1/fps, no sound");
    // The lower bound matters because the run divides by this value and takes the frame number
    // modulo it. At 60 a headless step lasts 1/60 s and a status line is due at frames 60, 120 and
    // so on. default_val also writes the bound field, so the value here wins over the initialiser
    // in RunOptions; change both together.
    runCmd
        ->add_option("--fps", run.fps,
                     "Frames per simulated second headless; frame-rate cap in a window")
        ->default_val(60)
        ->check(CLI::Range(1, 1000));
    // There is no default_val on purpose: the field keeps its -1, and any negative value means
    // that no length was given. Setting 0 here would make a headless run stop after no frames.
    // With --seconds 2.5 at 60 fps a headless run takes 150 frames; without it, a configuration
    // with a SceneTime of 60 is given up after 120 s.
    runCmd->add_option("--seconds", run.seconds,
                       "Run this many simulated seconds, whether the training has ended or not "
                       "(default: until the training has ended and \"Main\" is back; headless, "
                       "a run that has not ended SceneTime + 60 s after the start stops with exit "
                       "status 1, and one without a configuration that starts a run stops after "
                       "60 s)");
    // The same seed goes to the module and, with --bot-skill, to the bot's skill.
    runCmd->add_option("--seed", run.seed, "Seed of the module's random generator")->default_val(1);
    runCmd->add_option("--threads", run.threads, "Threads that draw a frame's rows (same pixels)")
        ->default_val(1)
        ->check(CLI::Range(1, 64));
    // Left out, the folder is empty and ScreenshotWriter::write returns at once, so the run loops
    // call it without asking first.
    runCmd->add_option("--screenshots", run.screenshots,
                       "Folder for one PNG per simulated second (frame_0001.png, ...)");
    runCmd->add_flag("--bot", run.bot,
                     "Let the active game's autopilot play (through the input layer)");
    // The list has to match the names BotSkill::byName knows. runCommand replaces an unknown name
    // with a default BotSkill and prints nothing, so this check is what makes a misspelt skill an
    // error. It applies only to a value that was given, so the field stays empty without the
    // option.
    runCmd
        ->add_option("--bot-skill", run.botSkill,
                     "Let the autopilot play as a player of this skill (implies --bot): child "
                     "(about 0.35 s reaction, coarse aim, a missed hazard now and then), adult or "
                     "expert; seeded by --seed. Without it the autopilot plays its own best game")
        ->check(CLI::IsMember({"child", "adult", "expert"}));
    // The lower bound keeps the view from having no pixels; the upper one limits a frame to 8192 x
    // 8192, about 67 million of them.
    runCmd->add_option("--width", run.width, "View width in pixels")
        ->default_val(1280)
        ->check(CLI::Range(16, 8192));
    runCmd->add_option("--height", run.height, "View height in pixels")
        ->default_val(720)
        ->check(CLI::Range(16, 8192));
    runCmd->add_flag("--keep-going", run.keepGoing, "Do not stop when the training has ended");
    // The leading "!" makes this a negated flag: giving --mute sets `audio` to false, and leaving
    // it out keeps the true from RunOptions. A headless run has no sound either way.
    runCmd->add_flag("!--mute", run.audio, "No sound in a window");
    // A report that cannot be written gives exit status 2, both at the start, where the run does
    // not begin, and at exit, where it replaces the run's own status.
    runCmd->add_option("--report", run.report,
                       "Write the training report (JSON: the configuration as received and in "
                       "force, scene, configuredSeconds, trainedSeconds, ended, and each game's "
                       "startedAt, endedAt, score, level and outcome) to this file at the start, "
                       "when the run ends and at exit");
    // The optional field separates three cases that settingsPathFor treats differently: option
    // absent, given as an empty text, and given as a path. A default_val would fill the field and
    // the user's data folder would never be looked up.
    runCmd->add_option("--settings", run.settings,
                       "Settings file (coins, upgrades, skins) kept from run to run; default: "
                       "peepster/settings.json in $XDG_DATA_HOME or ~/.local/share; '' keeps them "
                       "in memory");
    // Runs only after the command line has been parsed and checked, so `run` is complete when it
    // is read.
    runCmd->callback([&] { rc = peepster::runCommand(run); });

    // A struct of its own, since options with the same name differ in meaning and default between
    // the two subcommands, --seconds above all.
    peepster::BridgeOptions bridge;
    CLI::App* bridgeCmd = app.add_subcommand(
        "bridge",
        "Talk to a host over pipes. stdin, one line each (at most 1 MiB, 1048576 bytes; a longer "
        "line is refused): a host call {\"object\": \"GameRoot\", \"method\": "
        "\"ReceiveGameConfigMessage\", \"arg\": \"<text>\", \"at\": <seconds>} (object "
        "defaults to GameRoot, arg to \"\"; a non-string arg is passed as its JSON text; the "
        "optional at holds the call until the simulated clock reaches it; a time already past "
        "sends it at once), a clock line "
        "{\"advance\": <seconds>}, which runs that much simulated time and then writes the "
        "marker \"\\advanced <clock>\" on stdout, or a state line {\"state\": true}, which "
        "writes \"\\state <json>\" (scene, game: none/waiting/playing, run, ended, "
        "secondsShown, secondsLeft, trainedSeconds, revision) on stdout. Lines are taken in order, each after the "
        "one before is done. stdout: each message to the host on one line, with \\\\, \\n and "
        "\\r standing for a back-slash, newline and carriage return inside it (so no message "
        "line starts with a back-slash and a letter other than n or r), and the markers. "
        "stderr: \"scene: <name>\" when the active scene changes, \"error: line N: <why>\" "
        "for a refused line, and the log with --log.\n\n"
        "Headless, the simulated clock never runs ahead of the client: while stdin is open and "
        "no line waits for an at or an advance, no frame runs. After stdin closes, --seconds "
        "more simulated seconds run, and at least until every call read has been delivered. The "
        "same lines thus give the same output, however fast or slowly they are written. With "
        "--realtime (or in a window) frames run all the time, paced to the wall clock, and "
        "input is taken as it comes.");
    bridgeCmd->add_flag(
        "--headless", bridge.headless,
        "No window (also the case without a display): fixed steps of 1/fps, run only as the "
        "input asks");
    bridgeCmd->add_option("--fps", bridge.fps, "Frames per simulated second")
        ->default_val(60)
        ->check(CLI::Range(1, 1000));
    bridgeCmd
        ->add_option("--threads", bridge.threads, "Threads that draw a frame's rows (same pixels)")
        ->default_val(1)
        ->check(CLI::Range(1, 64));
    bridgeCmd->add_option("--seed", bridge.seed, "Seed of the module's random generator")
        ->default_val(1);
    // Counted from the end of stdin, not from the start. Unlike for run, 0 is the default and a
    // negative value is refused, because there is no "not given" case to mark.
    bridgeCmd
        ->add_option("--seconds", bridge.seconds,
                     "Simulated seconds to go on after stdin closes (0: stop once every call read "
                     "is delivered)")
        ->default_val(0)
        ->check(CLI::NonNegativeNumber);
    bridgeCmd->add_option("--screenshots", bridge.screenshots,
                          "Folder for one PNG per simulated second");
    bridgeCmd->add_flag("--realtime", bridge.realtime,
                        "Run headless frames all the time, paced to the wall clock (input is "
                        "taken as it comes: not repeatable)");
    bridgeCmd->add_flag("--bot", bridge.bot,
                        "Let the active game's autopilot play through the input layer");
    bridgeCmd
        ->add_option("--bot-skill", bridge.botSkill,
                     "Let the autopilot play as a player of this skill (implies --bot): child, "
                     "adult or expert, as for run; seeded by --seed")
        ->check(CLI::IsMember({"child", "adult", "expert"}));
    bridgeCmd->add_flag("--log", bridge.log, "Copy the module's log to stderr as \"log: <line>\"");
    bridgeCmd->add_flag("--states", bridge.states,
                        "Write a \"\\state <json>\" marker on stdout after every frame in which "
                        "the training state changed: a scene came up (a reload of the same scene "
                        "too), a game started or ended, a run started or ended");
    bridgeCmd->add_option("--report", bridge.report,
                          "Write the training report (JSON, as for run --report) to this file "
                          "at the start, whenever a run ends and at exit");
    // Left without a default for the same reason as in run: an unset optional is what selects the
    // data folder.
    bridgeCmd->add_option(
        "--settings", bridge.settings,
        "Settings file (coins, upgrades, skins) kept from run to run; default: "
        "peepster/settings.json in $XDG_DATA_HOME or ~/.local/share; '' keeps them "
        "in memory");
    bridgeCmd->callback([&] { rc = peepster::bridgeCommand(bridge); });

    std::string config;
    CLI::App* checkCmd = app.add_subcommand(
        "check-config",
        "Print a training configuration as the module parses it (with every value read otherwise "
        "than written: null as absent, 2.0 as 2, \"180\" as 180), and the raster values that would "
        "be in "
        "force after validation (type, picture, ground colour, pixels per unit, speed) with the "
        "log lines "
        "validation writes, and what the stimulus means: its spatial period along the motion, "
        "the light-dark cycles per second at a fixed point of the screen and, given --ppi and "
        "--distance-cm, degrees of visual angle per second and cycles per degree. Exit status 0 "
        "for a record that parses, 1 otherwise.");
    // Positional and required, so leaving it out is a usage error and the callback does not run.
    // The command receives a string_view of `config`, which main keeps alive for the whole call.
    checkCmd->add_option("config", config, "A JSON object, or a file holding one")->required();
    peepster::CheckConfigScreen checkScreen;
    checkCmd->add_option("--width", checkScreen.width, "Screen width in pixels")
        ->default_val(1280)
        ->check(CLI::Range(16, 8192));
    checkCmd->add_option("--height", checkScreen.height, "Screen height in pixels")
        ->default_val(720)
        ->check(CLI::Range(16, 8192));
    // Neither this nor the distance has a default_val: 0 in CheckConfigScreen stands for unknown.
    // The range is tested only on a value that was typed, so 0 can remain as the unset value but
    // cannot be entered.
    checkCmd->add_option("--ppi", checkScreen.ppi, "Screen pixels per inch")
        ->check(CLI::Range(10.0, 2000.0));
    checkCmd
        ->add_option("--distance-cm", checkScreen.distanceCm,
                     "Viewing distance, eye to screen, in centimetres")
        ->check(CLI::Range(5.0, 1000.0));
    checkCmd->callback([&] { rc = peepster::checkConfigCommand(config, checkScreen); });

    std::string out;
    int columns = 6;
    int cell = 200;
    CLI::App* sheetCmd = app.add_subcommand(
        "contact-sheet",
        "Render every raster under BackgroundPicture/ of the asset root as one labelled PNG grid.");
    sheetCmd->add_option("out", out, "The PNG to write")->required();
    sheetCmd->add_option("--columns", columns, "Pictures per row")
        ->default_val(6)
        ->check(CLI::Range(1, 64));
    // The side of the square picture alone; the label and the gaps come on top. At 200 the cells
    // repeat every 212 pixels across and every 254 down.
    sheetCmd->add_option("--cell", cell, "Cell size in pixels")
        ->default_val(200)
        ->check(CLI::Range(32, 1024));
    // `out` becomes a filesystem path in this call.
    sheetCmd->callback([&] { rc = peepster::contactSheetCommand(out, columns, cell); });

    // Out of memory, say: a line and exit status 1 rather than std::terminate, and the module
    // goes through its teardown (its settings are saved) on the way out.
    try {
        // The macro catches CLI11's own parse errors, and --help, which travels the same way, and
        // returns from main with the status CLI11 gives them. Because the callbacks run inside it,
        // the handler below is reached by exceptions thrown from the commands.
        CLI11_PARSE(app, argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "peepster: stopped: %s\n", e.what());
        // The command did not return, so `rc` was not assigned and would still say 0; the status
        // is given explicitly.
        return 1;
    }
    // Reached when the command returned normally. For run, 1 means the time guard stopped it, and
    // 2 an unusable configuration, a module that could not be created or a report that could not
    // be written.
    return rc;
}
