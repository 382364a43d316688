/*
 * Checks the static state that a run shares: the countdown and its text, the list of music names
 * and the last received configuration, together with the JSON reading and writing of that
 * configuration. Because the state is static, the fixture resets it on both sides of each test
 * that uses it. The parse table sends each text down two paths: straight into FromJson, to count
 * the values read otherwise than written, and through ReceiveLocalDataJson, to see the stored
 * record, the time and the log. The last tests check that a new configuration leaves nothing of
 * the one before and that Reset undoes every change made to the state.
 */
#include "frame/static_date.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "frame/receive_local_data.h"

namespace {

using namespace std::string_literals;

class StaticDateTest : public ::testing::Test {
protected:
    // Resetting before the test as well as after it keeps out values that other tests in the same
    // process left behind. The log's stderr output is off because many cases log a failure on
    // purpose, and TearDown turns it on again for the tests that follow.
    void SetUp() override {
        StaticDate::Reset();
        engine::Log::setStderr(false);
    }
    void TearDown() override {
        StaticDate::Reset();
        engine::Log::setStderr(true);
    }
};

// Minutes are time / 60 % 60 and seconds time % 60, both truncating toward zero: 3725 is 62
// minutes and 5 seconds, and 62 % 60 gives "02:05". For negative times each part carries its own
// sign in front of two digits, so -61 gives "-01:-01", while -1 gives "00:-01" because its minutes
// are zero. INT32_MIN has no positive counterpart, so negating the time first would overflow.
TEST_F(StaticDateTest, TimeTextIsMinutesAndSecondsWithHoursDropped) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {125, "02:05"},       {60, "01:00"},          {3725, "02:05"},  {0, "00:00"},
        {-1, "00:-01"},       {59, "00:59"},          {3599, "59:59"},  {3600, "00:00"},
        {-61, "-01:-01"},     {-3600, "00:00"},       {-600, "-10:00"}, {7199, "59:59"},
        {INT32_MAX, "14:07"}, {INT32_MIN, "-14:-08"},
    };
    for (const auto& [time, text] : cases) {
        StaticDate::time = time;
        EXPECT_EQ(StaticDate::GetSecondTrianTime(), text) << time;
    }
}

TEST_F(StaticDateTest, MusicListIsFilledOnceWithElevenNames) {
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i)
        expected.push_back((i < 10 ? "BGM_0" : "BGM_") + std::to_string(i));

    // The fixed seed makes the draws the same in each run.
    engine::random().seed(7);
    std::set<std::string> drawn;
    // With 11 equally likely names, the chance that a given one is missing after 500 draws is
    // (10/11)^500, about 2e-21, so a missing name points to the range of the draw and not to bad
    // luck.
    for (int i = 0; i < 500; ++i) {
        const std::string name = StaticDate::GetBackgroundMusicDicRandName();
        EXPECT_EQ(StaticDate::BackgroundMusicDicName, expected);  // never grows past 11
        drawn.insert(name);
    }
    // Uniform over the whole list: after 500 draws every name, first and last included, came out.
    EXPECT_EQ(drawn, std::set<std::string>(expected.begin(), expected.end()));
}

// The list is filled only while it is empty. A list that already holds a name must be neither
// extended nor replaced, and with a single entry the draw has just one possible result.
TEST_F(StaticDateTest, ExistingMusicListIsUsedAsItIs) {
    StaticDate::BackgroundMusicDicName = {"only"};
    EXPECT_EQ(StaticDate::GetBackgroundMusicDicRandName(), "only");
    EXPECT_EQ(StaticDate::BackgroundMusicDicName.size(), 1u);
}

// The exact text is compared, so the key order, the absence of spaces and the ".0" of a whole
// speed are all part of what ToJson must keep.
TEST(ReceiveLocalDataTest, ToJsonWritesEveryFieldAndReadsBack) {
    const ReceiveLocalData sample{110, "Flapwing", 2, "thebigsquare_blackandred", 180.f};
    EXPECT_EQ(sample.ToJson(), R"({"SceneTime":110,"SceneName":"Flapwing","RasterTypeID":2,)"
                               R"("RasterName":"thebigsquare_blackandred","RasterSpeed":180.0})");
    EXPECT_EQ(ReceiveLocalData::FromJson(sample.ToJson()), sample);

    // Quotes, a line break and Chinese text must survive the round trip, as must the lowest
    // integer and an empty name.
    const ReceiveLocalData odd{-5, "名字 \"quoted\"\n", INT32_MIN, "", 0.1f};
    // 0.1f widened to double would print as 0.10000000149011612. The closing brace in the searched
    // text makes sure that nothing follows the short form.
    EXPECT_NE(odd.ToJson().find("\"RasterSpeed\":0.1}"), std::string::npos) << odd.ToJson();
    EXPECT_EQ(ReceiveLocalData::FromJson(odd.ToJson()), odd);

    // The byte 0xFF cannot occur in UTF-8. ToJson writes U+FFFD (EF BF BD) in its place, so the
    // text still parses, but the original byte does not come back.
    const ReceiveLocalData badText{1, "\xff", 0, "", 1.f};
    EXPECT_EQ(ReceiveLocalData::FromJson(badText.ToJson())->SceneName, "\xef\xbf\xbd");
}

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<ReceiveLocalData> expected;  // empty: the text must fail
    size_t readings = 0;  // values read otherwise than written (null, "180", 2.0)
    // GoogleTest finds this by argument-dependent lookup and names the case in its messages;
    // without it, it would dump the raw bytes of the struct.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from StaticDateTest, whose reset each case needs.
class ReceiveLocalDataParseTest : public StaticDateTest,
                                  public ::testing::WithParamInterface<ParseCase> {};

// The parser's verdict, and what ReceiveLocalDataJson makes of it: the record (silently, also
// when a value was read otherwise than written) or, on failure, no record, time 60 and exactly
// one clean log line.
TEST_P(ReceiveLocalDataParseTest, Parses) {
    const ParseCase& c = GetParam();
    // Cases that must fail leave the expected count at 0, so a refused value such as "2.5" for an
    // integer must not be reported as a reading either.
    std::vector<std::string> readings;
    (void)ReceiveLocalData::FromJson(c.text, nullptr, &readings);
    EXPECT_EQ(readings.size(), c.readings) << ::testing::PrintToString(readings);

    // The starting values differ from every expected result, so a pass shows that the call itself
    // set the time and replaced or cleared the old record.
    StaticDate::time = 5;
    StaticDate::receiveLocalData = ReceiveLocalData{1, "Old", 1, "old", 1.f};
    engine::LogCapture capture;
    StaticDate::ReceiveLocalDataJson(c.text);

    EXPECT_EQ(StaticDate::receiveLocalData, c.expected);
    // The time is 60 even when the text holds another SceneTime, such as 110: this call stores the
    // record but does not start the countdown from it.
    EXPECT_EQ(StaticDate::time, 60);
    if (c.expected) {
        EXPECT_TRUE(capture.lines().empty());
        return;
    }
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(line.rfind("配置解析失败: ", 0), 0u) << line;
    // The byte must be unsigned: where char is signed, the bytes of the Chinese prefix would be
    // negative and fail the comparison.
    for (unsigned char byte : line) EXPECT_GE(byte, 0x20) << line;
    // dump() throws on invalid UTF-8 by default, so it serves as the encoding check. It matters
    // most for inputs with broken bytes, which an error message might quote.
    EXPECT_NO_THROW((void)nlohmann::json(line).dump()) << "not UTF-8: " << line;
}

ReceiveLocalData withTime(int32_t t) {
    return ReceiveLocalData{t, "", 0, "", 0.f};
}
ReceiveLocalData withSpeed(float s) {
    return ReceiveLocalData{0, "", 0, "", s};
}

// Limits come in pairs, the last accepted value and the first refused one: 2147483647 and
// 2147483648, or the largest float and 1e39. "30.0" for an integer counts two readings, one for
// the text taken as a number and one for the float taken as an integer. NulInside needs the s
// suffix, since a plain literal would end at the NUL and test a truncated text instead. The case
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReceiveLocalDataParseTest,
    ::testing::Values(
        ParseCase{"Valid",
                  R"({"SceneTime":110,"SceneName":"Flapwing","RasterTypeID":2,)"
                  R"("RasterName":"thebigsquare_blackandred","RasterSpeed":180.5})",
                  ReceiveLocalData{110, "Flapwing", 2, "thebigsquare_blackandred", 180.5f}},
        ParseCase{"AnyKeyOrderAndSpaces",
                  " {\n\"RasterSpeed\" : 3 , \"SceneName\":\"Skyhop\",\"SceneTime\":-5}\t",
                  ReceiveLocalData{-5, "Skyhop", 0, "", 3.f}},
        ParseCase{"AbsentKeysAreZero", "{}", ReceiveLocalData{}},
        ParseCase{"UnknownKeysAreIgnored",
                  R"({"SceneTime":1,"Extra":[null,{"a":1}],"scenetime":"x"})", withTime(1)},
        ParseCase{"Int32Limits", R"({"SceneTime":2147483647,"RasterTypeID":-2147483648})",
                  ReceiveLocalData{INT32_MAX, "", INT32_MIN, "", 0.f}},
        ParseCase{"FloatLimits", R"({"RasterSpeed":-3.4028234663852886e38})",
                  withSpeed(-3.4028234663852886e38f)},
        ParseCase{"TinyFloatRoundsToZero", R"({"RasterSpeed":1e-60})", withSpeed(0.f)},
        ParseCase{"ChineseText", R"({"SceneName":"场景"})",
                  ReceiveLocalData{0, "场景", 0, "", 0.f}},
        // What hosts' JSON writers make of plain values: taken as meant.
        ParseCase{"TimeAsText", R"({"SceneTime":"30"})", withTime(30), 1},
        ParseCase{"SpeedAsText", R"({"RasterSpeed":"180"})", withSpeed(180.f), 1},
        ParseCase{"NegativeFractionAsText", R"({"RasterSpeed":"-2.5e1"})", withSpeed(-25.f), 1},
        ParseCase{"IntegralFloatForInt", R"({"SceneTime":2.0})", withTime(2), 1},
        ParseCase{"ExponentForInt", R"({"SceneTime":1.1e2})", withTime(110), 1},
        ParseCase{"NegativeZeroForInt", R"({"RasterTypeID":-0.0})", ReceiveLocalData{}, 1},
        ParseCase{"IntegralFloatAsTextForInt", R"({"SceneTime":"30.0"})", withTime(30), 2},
        ParseCase{"IntegralFloatAtInt32Limit", R"({"RasterTypeID":-2147483648.0})",
                  ReceiveLocalData{0, "", INT32_MIN, "", 0.f}, 1},
        ParseCase{"NullIsAbsent", R"({"SceneName":null,"SceneTime":4})", withTime(4), 1},
        ParseCase{"NullEverywhere",
                  R"({"SceneTime":null,"SceneName":null,"RasterTypeID":null,"RasterName":null,)"
                  R"("RasterSpeed":null})",
                  ReceiveLocalData{}, 5},
        // Values that name nothing of the field's type stay refused.
        ParseCase{"FractionForInt", R"({"SceneTime":2.5})", std::nullopt},
        ParseCase{"FractionAsTextForInt", R"({"SceneTime":"2.5"})", std::nullopt},
        ParseCase{"WordForNumber", R"({"RasterSpeed":"abc"})", std::nullopt},
        ParseCase{"EmptyTextForNumber", R"({"SceneTime":""})", std::nullopt},
        ParseCase{"SpacedNumberText", R"({"SceneTime":" 30"})", std::nullopt},
        ParseCase{"TwoNumbersInText", R"({"SceneTime":"3 0"})", std::nullopt},
        ParseCase{"PlusSignText", R"({"SceneTime":"+5"})", std::nullopt},
        ParseCase{"HexText", R"({"SceneTime":"0x10"})", std::nullopt},
        ParseCase{"NaNAsText", R"({"RasterSpeed":"NaN"})", std::nullopt},
        ParseCase{"NameAsNumber", R"({"SceneName":5})", std::nullopt},
        ParseCase{"Bool", R"({"SceneTime":true})", std::nullopt},
        ParseCase{"Array", R"({"RasterName":["a"]})", std::nullopt},
        ParseCase{"Object", R"({"RasterTypeID":{}})", std::nullopt},
        ParseCase{"ArrayForNumber", R"({"RasterSpeed":[1]})", std::nullopt},
        ParseCase{"TooLarge", R"({"SceneTime":2147483648})", std::nullopt},
        ParseCase{"TooSmall", R"({"RasterTypeID":-2147483649})", std::nullopt},
        ParseCase{"HugeInteger", R"({"SceneTime":99999999999999999999})", std::nullopt},
        ParseCase{"IntegralFloatTooLarge", R"({"SceneTime":2147483648.0})", std::nullopt},
        ParseCase{"ExponentTooLarge", R"({"SceneTime":1e10})", std::nullopt},
        ParseCase{"TextTooLarge", R"({"SceneTime":"2147483648"})", std::nullopt},
        ParseCase{"SpeedTextBeyondFloat", R"({"RasterSpeed":"1e39"})", std::nullopt},
        ParseCase{"SpeedBeyondFloat", R"({"RasterSpeed":1e39})", std::nullopt},
        ParseCase{"SpeedOverflow", R"({"RasterSpeed":1e999})", std::nullopt},
        ParseCase{"NaNText", R"({"RasterSpeed":NaN})", std::nullopt},
        ParseCase{"InfinityText", R"({"RasterSpeed":Infinity})", std::nullopt},
        ParseCase{"TrailingGarbage", R"({"SceneTime":1} x)", std::nullopt},
        ParseCase{"TwoObjects", R"({}{})", std::nullopt},
        ParseCase{"InvalidUtf8", "{\"SceneName\":\"a\xff\xfe\"}", std::nullopt},
        ParseCase{"ControlBytesInText", "{\"SceneName\":\"a\x01\nb\"}", std::nullopt},
        ParseCase{"NulInside", "{\"SceneTime\":1\0}"s, std::nullopt},
        ParseCase{"Empty", "", std::nullopt}, ParseCase{"Blank", " \n", std::nullopt},
        ParseCase{"Truncated", R"({"SceneTime":1,"SceneName":"Fla)", std::nullopt},
        ParseCase{"TopLevelArray", R"([{"SceneTime":1}])", std::nullopt},
        ParseCase{"TopLevelText", R"("{}")", std::nullopt},
        ParseCase{"TopLevelNull", "null", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticDateTest, SecondConfigurationReplacesTheFirst) {
    StaticDate::ReceiveLocalDataJson(R"({"SceneTime":30,"RasterName":"a","RasterSpeed":10})");
    StaticDate::ReceiveLocalDataJson(R"({"SceneTime":40,"RasterTypeID":3})");
    // RasterName and RasterSpeed are absent from the second text and must be empty and zero, not
    // carried over from the first.
    EXPECT_EQ(StaticDate::receiveLocalData, (ReceiveLocalData{40, "", 3, "", 0.f}));
}

TEST_F(StaticDateTest, ResetRestoresTheInitialValues) {
    StaticDate::DifficultyID = 3;
    StaticDate::SkinFilePath = 4;
    StaticDate::time = 1;
    // An empty record still counts as a value, so the check below tells a cleared optional from a
    // default record.
    StaticDate::receiveLocalData = ReceiveLocalData{};
    (void)StaticDate::GetBackgroundMusicDicRandName();
    StaticDate::Reset();
    EXPECT_EQ(StaticDate::DifficultyID, 0);
    EXPECT_EQ(StaticDate::SkinFilePath, 0);
    EXPECT_EQ(StaticDate::time, 60);
    EXPECT_FALSE(StaticDate::receiveLocalData);
    EXPECT_TRUE(StaticDate::BackgroundMusicDicName.empty());
}

}  // namespace
