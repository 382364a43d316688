// The `peepster` program end to end: the bridge's framing and a whole training run through it,
// and the check-config table.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/child_process.h"

namespace {

using test_support::ChildResult;
using test_support::runPeepster;

constexpr const char* kEnd = "剩余时间为0，游戏结束";
const std::string kConfig =
    R"({"SceneTime":3,"SceneName":"RasterPreview","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";

std::string configCall(const std::string& json) {
    // The configuration travels as the text of "arg", escaped as a JSON string.
    std::string escaped;
    for (char c : json) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return R"({"object":"GameRoot","method":"ReceiveGameConfigMessage","arg":")" + escaped +
           "\"}\n";
}

std::vector<std::string> withPrefix(const std::vector<std::string>& lines,
                                    const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

ChildResult bridge(const std::string& input, const std::string& seconds) {
    return runPeepster({"bridge", "--headless", "--seconds", seconds}, input);
}

TEST(Bridge, TrainingRunEndsWithOneMessageAndReturnsToMain) {
    const ChildResult r = bridge(configCall(kConfig), "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
    const auto scenes = withPrefix(r.errLines(), "scene: ");
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"scene: Main", "scene: RasterPreview", "scene: Main"}))
        << r.err;
    EXPECT_TRUE(withPrefix(r.errLines(), "error: ").empty()) << r.err;
}

TEST(Bridge, ConfigurationAsJsonObjectArgument) {
    // A host may send the record itself instead of its text; object defaults to GameRoot.
    const ChildResult r =
        bridge(R"({"method":"ReceiveGameConfigMessage","arg":)" + kConfig + "}\n", "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{kEnd});
}

TEST(Bridge, EndsRightAfterEofWithZeroSeconds) {
    // The configuration is delivered, but the 3 s countdown never gets to run out.
    const ChildResult r = bridge(configCall(kConfig), "0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(Bridge, EachMalformedLineGetsOneErrorLineAndChangesNothing) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"object":"GameRoot"})", "\"method\""},
        {R"({"method":5})", "\"method\""},
        {R"({"method":""})", "\"method\""},
        {R"({"method":"ReceiveGameConfigMessage","object":3})", "\"object\""},
        {R"({"method":"ReceiveGameConfigMessage")", "not JSON"},
    };
    std::string input;
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    input += "\n";  // blank lines are skipped, not errors
    input += configCall(kConfig);

    const ChildResult r = bridge(input, "5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto errors = withPrefix(r.errLines(), "error: ");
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

// --- check-config ----------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    std::string json;
    int exitCode;
    std::vector<std::string> expected;  // fragments that must appear, each on some line
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckConfig : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckConfig, PrintsTheValuesInForce) {
    const CheckCase& c = GetParam();
    const ChildResult r = runPeepster({"check-config", c.json});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    for (const std::string& fragment : c.expected) {
        const auto lines = r.outLines();
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        });
        EXPECT_TRUE(found) << "missing \"" << fragment << "\" in:\n" << r.out;
    }
}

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
