// The `peepster` program end to end: the bridge's framing and a whole training run through it,
// and the check-config table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "support/child_process.h"
#include "support/bridge_line.h"

namespace {

using test_support::ChildResult;
using test_support::configCallLine;
using test_support::runPeepster;

// Tests compare stdout as a whole against this text, so any extra line on the stream fails them as
// surely as a missing end message.
constexpr const char* kEnd = "剩余时间为0，游戏结束";
// A three-second training with valid raster values. RasterSpeed 180 comes back as 380 in force
// (180 + 200), the number that both the report test and the check-config table expect.
const std::string kConfig =
    R"({"SceneTime":3,"SceneName":"RasterPreview","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";


// The seconds are spliced in without quotes, so SceneTime stays a JSON integer; previewConfig(2)
// gives {"SceneTime":2,"SceneName":"RasterPreview"}. The raster fields are left out, as these
// tests look only at timing and delivery.
std::string previewConfig(int seconds) {
    return R"({"SceneTime":)" + std::to_string(seconds) + R"(,"SceneName":"RasterPreview"})";
}

// Matches only at the very start of a line: rfind with position 0 cannot find the prefix further
// in. The order of the lines is kept, so the result can be compared as a sequence of events.
std::vector<std::string> withPrefix(const std::vector<std::string>& lines,
                                    const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// The seconds are how long the run may go on after the input has ended, given as text because they
// go straight onto the command line.
ChildResult bridge(const std::string& input, const std::string& seconds) {
    return runPeepster({"bridge", "--headless", "--seconds", seconds}, input);
}

// Five seconds after the end of input outlast the three-second countdown, so the end message and
// the return to "Main" both fall inside the run.
TEST(Bridge, TrainingRunEndsWithOneMessageAndReturnsToMain) {
    const ChildResult r = bridge(configCallLine(kConfig), "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
    const auto scenes = withPrefix(r.errLines(), "scene: ");
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"scene: Main", "scene: RasterPreview", "scene: Main"}))
        << r.err;
    EXPECT_TRUE(withPrefix(r.errLines(), "error: ").empty()) << r.err;
}

// A host on the pipes asks for the training state, and with --states sees every change,
// a reload of the scene that is already up too (the "scene:" lines cannot show that one).
TEST(Bridge, StateLinesAndStateMarkersShowTheRunAndEveryReload) {
    // Thirty seconds leave the countdown far from its end during the one-second advances, so both
    // answers find the run still going.
    const std::string flapwing =
        R"({"SceneTime":30,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
    // Both rounds send the same configuration, so the second call can only reload the scene that
    // is already up. Each state request directly follows an advance, which is what the sorting of
    // the output below relies on.
    const std::string input = test_support::configCallLine(flapwing) + R"({"advance":1})" "\n" R"({"state":true})" "\n" +
                              test_support::configCallLine(flapwing) + R"({"advance":1})" "\n" R"({"state":true})" "\n";
    const ChildResult r = runPeepster({"bridge", "--headless", "--states"}, input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The two asked for come right after the advances; the rest are the --states markers.
    std::vector<nlohmann::json> asked, states;
    const auto lines = r.outLines();
    // Sorts the state lines by the line before them: one straight after an "\advanced " marker
    // answers a request, any other is a --states marker. The test for i > 0 guards the look back
    // from the first line, and substr(7) skips "\state " with its blank to reach the JSON.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("\\state ", 0) != 0) continue;
        const bool afterAdvance = i > 0 && lines[i - 1].rfind("\\advanced ", 0) == 0;
        (afterAdvance ? asked : states).push_back(nlohmann::json::parse(lines[i].substr(7)));
    }
    ASSERT_GE(states.size(), 4u) << r.out;
    // Must stop the test on failure, since asked[0] and asked[1] are indexed below.
    ASSERT_EQ(asked.size(), 2u) << r.out;
    for (const nlohmann::json& s : asked) {
        EXPECT_EQ(s["scene"], "Flapwing");
        EXPECT_EQ(s["game"], "waiting");
        EXPECT_EQ(s["run"], true);
        // However the time is split, the seconds left and the seconds trained must add up to the
        // SceneTime of 30, within 2 ms.
        EXPECT_NEAR(s["secondsLeft"].get<double>() + s["trainedSeconds"].get<double>(), 30.0, 2e-3);
    }
    // The scene and the game state read the same in both answers; the revision is what tells a
    // client that something happened in between.
    EXPECT_GT(asked[1]["revision"].get<int>(), asked[0]["revision"].get<int>());
    // Among the markers, Flapwing came up twice in a row: the second one a reload.
    int flapwingUps = 0;
    // Starts at 1 because each marker's revision is compared with the one before it, and must be
    // strictly greater.
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_GT(states[i]["revision"].get<int>(), states[i - 1]["revision"].get<int>());
        // A trained time under 0.05 s marks a run that has just begun, so later markers of the
        // same run are not counted as another load.
        if (states[i]["scene"] == "Flapwing" && states[i]["trainedSeconds"].get<double>() < 0.05)
            ++flapwingUps;
    }
    EXPECT_EQ(flapwingUps, 2) << r.out;
    // The scene's name did not change on the reload, so stderr names it once while the markers
    // show it twice.
    EXPECT_EQ(withPrefix(r.errLines(), "scene: Flapwing").size(), 1u) << r.err;
}

// kConfig goes in without quotes, which makes "arg" a nested object; the added brace closes the
// outer record, not the configuration.
TEST(Bridge, ConfigurationAsJsonObjectArgument) {
    // A host may send the record itself instead of its text; object defaults to GameRoot.
    const ChildResult r =
        bridge(R"({"method":"ReceiveGameConfigMessage","arg":)" + kConfig + "}\n", "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
}

TEST(Bridge, EndsRightAfterEofWithZeroSeconds) {
    // The configuration is delivered, but the 3 s countdown never gets to run out.
    const ChildResult r = bridge(configCallLine(kConfig), "0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(Bridge, EachMalformedLineGetsOneErrorLineAndChangesNothing) {
    // The second field is a fragment that the error line must contain, so the rest of the
    // message's wording is free to change.
    struct Case {
        const char* line;
        const char* why;
    };
    // The position in this table is also the input line number: entry i is sent as line i + 1. The
    // cases must therefore stay first in the input, one line each.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"object":"GameRoot"})", "\"method\""},
        {R"({"method":5})", "\"method\""},
        {R"({"method":""})", "\"method\""},
        {R"({"method":"ReceiveGameConfigMessage","object":3})", "\"object\""},
        {R"({"method":"ReceiveGameConfigMessage")", "not JSON"},
        {R"({"method":"ReceiveGameConfigMessage","at":-2})", "\"at\""},
        {R"({"method":"ReceiveGameConfigMessage","at":"soon"})", "\"at\""},
        {R"({"advance":-1})", "\"advance\""},
        {R"({"advance":"1"})", "\"advance\""},
        {R"({"advance":1,"method":"ReceiveGameConfigMessage"})", "either"},
    };
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    // The blank line and the good call come after the cases, so they do not shift the line numbers
    // checked below.
    input += "\n";  // blank lines are skipped, not errors
    input += configCallLine(kConfig);

    const ChildResult r = bridge(input, "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto errors = withPrefix(r.errLines(), "error: ");
    // Stops here on a wrong count, because the loop below indexes errors by case.
    ASSERT_EQ(errors.size(), std::size(cases)) << r.err;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(errors[i].rfind("error: line " + std::to_string(i + 1) + ": ", 0), 0u)
            << errors[i];
        EXPECT_NE(errors[i].find(cases[i].why), std::string::npos) << errors[i];
    }
    // Only error lines and scene lines: the bad lines did nothing else, and the good one ran.
    EXPECT_EQ(errors.size() + withPrefix(r.errLines(), "scene: ").size(), r.errLines().size())
        << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
}

// --- the clock: the client drives it -------------------------------------------------------

// The same lines, written at once, one line at a time with pauses, and in small pieces that cut
// lines apart: the same run, byte for byte, on both streams.
TEST(BridgeClock, SlowAndFastClientsGetTheSameRunByteForByte) {
    // On the clock: the first training starts at 0 and the advance brings it to 1.5 s. The next
    // call waits for 2.25 s and replaces that training before its 3 s are up, so it never sends an
    // end message. The advance by 0 then marks 2.250.
    const std::vector<std::string> lines = {
        configCallLine(kConfig),
        R"({"advance":1.5})" "\n",
        R"({"method":"NoSuchMethod","arg":"x"})" "\n",
        configCallLine(previewConfig(2), 2.25),
        R"({"advance":0})" "\n",
        "not json\n",
    };
    std::string all;
    for (const std::string& l : lines) all += l;
    std::vector<std::string> pieces;
    // Seven bytes at a time; the last piece is whatever remains, as substr stops at the end of the
    // text.
    for (size_t i = 0; i < all.size(); i += 7) pieces.push_back(all.substr(i, 7));

    // With --log the log lines join stderr, so the comparison of that stream covers them too. The
    // 3 s after the input run to 5.25 s, past the end of the second training at about 4.25 s.
    const std::vector<std::string> args = {"bridge", "--headless", "--log", "--seconds", "3"};
    const ChildResult fast = runPeepster(args, all);
    const ChildResult slow = test_support::runPeepsterPaced(args, lines, 150);
    const ChildResult cut = test_support::runPeepsterPaced(args, pieces, 3);
    ASSERT_EQ(fast.exitCode, 0) << fast.err;
    // The fast run is checked against fixed text first; the other two are then compared with it,
    // so three runs that were wrong in the same way would not pass.
    EXPECT_EQ(fast.out,
              std::string("\\advanced 1.500\n\\advanced 2.250\n") + kEnd + "\n");
    for (const ChildResult* r : {&slow, &cut}) {
        EXPECT_EQ(r->exitCode, 0);
        EXPECT_EQ(r->out, fast.out);
        EXPECT_EQ(r->err, fast.err);
    }
}

// With stdin closed at once, --seconds alone decides how far the run gets: the configuration is
// always delivered, and the countdown ends only when there is time for it.
TEST(BridgeClock, SecondsAfterStdinClosesBoundTheRun) {
    struct Case {
        int sceneTime;
        const char* seconds;
        bool ends;
    };
    // Only the last case leaves more time than the training needs, 5 s for 3 s. The others stop
    // short of the countdown's end, by 1 s, 8 s and 3 s.
    const Case cases[] = {{3, "2", false}, {10, "2", false}, {3, "0", false}, {3, "5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneTime) + " s training, --seconds " + c.seconds);
        const ChildResult r = runPeepster({"bridge", "--headless", "--log", "--seconds", c.seconds},
                                          configCallLine(previewConfig(c.sceneTime)));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The log quotes the configuration as it was sent, which proves delivery even when
        // --seconds is 0 and stdout stays empty.
        EXPECT_NE(r.err.find("log: 原生传来配置参数:" + previewConfig(c.sceneTime)),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.outLines(), c.ends ? std::vector<std::string>{kEnd} : std::vector<std::string>{});
    }
}

// A call held until 2 s starts a 1 s run there: its end message comes between the markers of
// 2.9 s and 3.4 s, and a call whose time has passed goes at once.
TEST(BridgeClock, AtHoldsACallAndAdvanceMarksTheClock) {
    // The first call moves the clock to 2 s, so its run ends near 3 s, inside the advance from 2.9
    // to 3.4. The second call asks for 0.5 s, long past, and starts at 3.4 s; its run ends near
    // 4.4 s, before the last marker at 4.9 s.
    const std::string input = configCallLine(previewConfig(1), 2) + R"({"advance":0})" "\n" +
                              R"({"advance":0.9})" "\n" + R"({"advance":0.5})" "\n" +
                              configCallLine(previewConfig(1), 0.5) + R"({"advance":1.5})" "\n";
    // Zero seconds after the input, so both end messages have to come from the advances alone.
    const ChildResult r = bridge(input, "0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines(),
              (std::vector<std::string>{"\\advanced 2.000", "\\advanced 2.900", kEnd,
                                        "\\advanced 3.400", kEnd, "\\advanced 4.900"}));
}

// Lines over 1 MiB are refused without stalling the bridge; a line of exactly 1 MiB is taken.
TEST(BridgeInput, LinesOverTheLimitAreRefusedAndReadingGoesOn) {
    constexpr size_t kLimit = size_t{1} << 20;
    // The limit counts the line without its newline, so the newline comes off before the padding
    // is measured and goes back on when the input is put together.
    std::string atLimit = configCallLine(kConfig);
    atLimit.pop_back();                           // the newline
    atLimit.insert(1, kLimit - atLimit.size(), ' ');  // JSON allows blanks after '{'
    ASSERT_EQ(atLimit.size(), kLimit);
    // The second line is nothing but blanks, one byte over the limit: it is refused for its
    // length, although a short blank line would be skipped.
    const std::string input = std::string(3 * kLimit, 'x') + "\n" + std::string(kLimit + 1, ' ') +
                              "\n" + atLimit + "\n";
    const ChildResult r = bridge(input, "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(withPrefix(r.errLines(), "error: "),
              (std::vector<std::string>{"error: line 1: longer than 1048576 bytes",
                                        "error: line 2: longer than 1048576 bytes"}));
    // The end message comes from the third line, which shows that reading found the next line
    // start after both refusals.
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
}

// --- the training report ---------------------------------------------------------------------

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, which the caller's parse then reports as
    // discarded JSON.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BridgeReport, WrittenWhenTheRunEndsAndAtExit) {
    // The process id in the name keeps test processes that run side by side from sharing a report.
    const std::string path = ::testing::TempDir() + "peepster_bridge_report_" +
                             std::to_string(::getpid()) + ".json";
    const ChildResult r = runPeepster({"bridge", "--headless", "--seconds", "5", "--report", path},
                                      configCallLine(kConfig));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The last argument turns parse exceptions off, so bad JSON yields a discarded value. The file
    // is removed before that is asserted, so a bad report is not left behind.
    const nlohmann::json report = nlohmann::json::parse(readFile(path), nullptr, false);
    std::remove(path.c_str());
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["configuration"]["received"], kConfig);
    EXPECT_EQ(report["configuration"]["inForce"]["speedInForce"], 380.0);
    // The program is back in "Main" by the time it exits, yet the report still names the scene
    // that was trained.
    EXPECT_EQ(report["scene"], "RasterPreview");
    EXPECT_EQ(report["configuredSeconds"], 3);
    EXPECT_TRUE(report["ended"]);
    // Three ticks of at least a second each.
    EXPECT_GE(report["trainedSeconds"].get<double>(), 3.0);
    // The run goes on for 5 s after the input, so a trained time below 3.2 s means that counting
    // stops when the training ends.
    EXPECT_LT(report["trainedSeconds"].get<double>(), 3.2);
    EXPECT_TRUE(report["games"].empty()) << "the preview plays no game";

    const ChildResult bad = runPeepster(
        {"bridge", "--headless", "--report", "/no/such/folder/report.json"}, configCallLine(kConfig));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("cannot write the report '/no/such/folder/report.json'"),
              std::string::npos)
        << bad.err;
}

// --- check-config ----------------------------------------------------------------------------

struct CheckCase {
    // Also becomes part of the gtest test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // Passed as the program's argument as it stands, so it may also be a path, as in the
    // missingFile case.
    std::string json;
    int exitCode;
    std::vector<std::string> expected;  // fragments that must appear, each on some line
    // gtest finds this by argument-dependent lookup and prints the case's name on failure instead
    // of the raw bytes of the struct.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckConfig : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckConfig, PrintsTheValuesInForce) {
    const CheckCase& c = GetParam();
    const ChildResult r = runPeepster({"check-config", c.json});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    // Each fragment is looked for on its own, in any order, but must lie within one line. A
    // missing one does not stop the loop, so a failure lists them all.
    for (const std::string& fragment : c.expected) {
        const auto lines = r.outLines();
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << "missing \"" << fragment << "\" in:\n" << r.out;
    }
}

// Exit code 1 is for input that cannot be read or parsed; raster values out of range, an unknown
// scene or a missing picture are reported with exit code 0. An integer field accepts 30.0 but not
// 30.5. The speed line adds 200 to a valid RasterSpeed: 0 gives 200, 180 gives 380 and 400 gives
// 600.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckConfig,
    ::testing::Values(
        CheckCase{
            "valid",
            kConfig,
            0,
            {"SceneTime        3", "SceneName        \"RasterPreview\"", "RasterSpeed      180",
             "3 s of \"RasterPreview\", shown as 00:03", "Left (slides left), RasterTypeID 2",
             "BackgroundPicture/thebigsquare_blackandred (found)", "pixels/unit      100",
             "speed            380 canvas units/s (180 + 200)",
             "(nothing: every raster value is valid)"}},
        CheckCase{
            "typeOutOfRange",
            R"({"SceneTime":5,"SceneName":"RasterPreview","RasterTypeID":6,"RasterName":"checker_blue","RasterSpeed":400.5})",
            0,
            {"Top (slides up), RasterTypeID 0", "speed            350",
             "游戏背景光栅数据出错，请检查！", "游戏背景光栅速度出错，请检查！"}},
        CheckCase{
            "blocketteSpiral",
            R"({"SceneTime":5,"SceneName":"RasterPreview","RasterTypeID":4,"RasterName":"blockette_stripes_blue","RasterSpeed":400})",
            0,
            {"Forward (spiral turns clockwise)", "BackgroundPicture/stripes_blue (found)",
             "ground colour    blue (0, 0, 1)", "pixels/unit      50 (halved",
             "speed            600 degrees/s"}},
        CheckCase{
            "missingPictureNoRun",
            R"({"SceneTime":0,"SceneName":"Nowhere","RasterName":"no_such_raster","RasterSpeed":0})",
            0,
            {"游戏场景时小于零:0", "(missing: nothing is drawn)", "speed            200"}},
        CheckCase{"unknownScene",
                  R"({"SceneTime":9,"SceneName":"Nowhere"})",
                  0,
                  {"this build has no scene \"Nowhere\""}},
        CheckCase{"readOtherwiseThanWritten",
                  R"({"SceneTime":30.0,"SceneName":null,"RasterSpeed":"180"})",
                  0,
                  {"SceneTime: 30.0 taken as the integer 30", "SceneName: null taken as absent",
                   "RasterSpeed: text \"180\" taken as the number 180", "speed            380"}},
        CheckCase{"fractionForInt", R"({"SceneTime":30.5})", 1, {"does not parse", "配置解析失败"}},
        CheckCase{"notJson", "{nope", 1, {"does not parse"}},
        CheckCase{"missingFile", "/no/such/config.json", 1, {"cannot read"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
