/*
 * Exercises a store of int and float settings kept in a JSON file, using real files in a folder
 * made afresh for the running test. The usual path is to set values on one store, flush it, then
 * open a second store on the same path, so that what is read must have come from disk. Saves go
 * through a temporary file and a rename, and a hook called at each save step lets a test stop the
 * save there. A parameterised suite feeds in damaged files and checks that they are moved aside
 * and the store starts empty.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The process id and test name in the folder's name keep test processes running at the same time
// apart.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderr(false);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would act as a path separator: ".../Empty" would become a nested
        // folder, and TearDown would remove only the inner one.
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold a '/'
        dir_ = fs::temp_directory_path() /
               ("settings_test_" + std::to_string(::getpid()) + "_" + name);
        // Clears what a killed run with the same process id may have left; an absent folder is no
        // error here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.json";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Log::setStderr(true);
    }

    // Binary mode keeps the bytes exact, and the unnamed stream closes at the end of the
    // statement, so the text is on file before a store opens it.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsTest, MissingFileIsAnEmptyCleanStore) {
    // Declared before the store so that messages logged while it loads are captured too.
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_FALSE(store.hasKey("coin"));
    EXPECT_EQ(store.getInt("coin", 7), 7);
    EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file_));  // nothing to write, nothing written
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsTest, ValuesSurviveAReloadExactly) {
    // Covers both ends of the int range, a zero that must differ from an absent key, and keys that
    // are empty, non-ASCII or need JSON escapes.
    const std::vector<std::pair<std::string, int>> ints = {{"coin", 3},
                                                           {"zero", 0},
                                                           {"negative", -42},
                                                           {"max", std::numeric_limits<int>::max()},
                                                           {"min", std::numeric_limits<int>::min()},
                                                           {"Skyhop_Player", 2},
                                                           {"rescueLvl1", 1},
                                                           {"金币", 9},
                                                           {"", 5},
                                                           {"quote\"and\\slash", 6}};
    // JSON has no number form for the infinities, and the smallest denormal is lost if too few
    // digits are written or it is flushed to zero.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"big", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"third", 1.f / 3.f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"negInf", -std::numeric_limits<float>::infinity()}};
    {
        SettingsStore store(file_);
        for (const auto& [k, v] : ints) store.setInt(k, v);
        for (const auto& [k, v] : floats) store.setFloat(k, v);
        // Kept out of the list because NaN needs only to come back as some NaN, not with the same
        // bits.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    SettingsStore reloaded(file_);
    EXPECT_FALSE(reloaded.dirty());
    // The fallback 1234 is not among the stored values, so a lost key shows up as a mismatch.
    for (const auto& [k, v] : ints) EXPECT_EQ(reloaded.getInt(k, 1234), v) << k;
    for (const auto& [k, v] : floats) {
        // Bit equality: -0.0 must stay negative and no digit may be lost.
        EXPECT_EQ(std::bit_cast<uint32_t>(reloaded.getFloat(k, 1234.f)), std::bit_cast<uint32_t>(v))
            << k;
    }
    EXPECT_TRUE(std::isnan(reloaded.getFloat("nan")));
}

TEST_F(SettingsTest, AKeyHoldsOneValueOfOneType) {
    SettingsStore store(file_);
    store.setFloat("volume", 0.5f);
    EXPECT_EQ(store.getInt("volume", -1), -1);  // a float key reads as absent for getInt
    store.setInt("coin", 3);
    EXPECT_EQ(store.getFloat("coin", -1.f), -1.f);

    store.setInt("volume", 2);  // the other type replaces the value
    EXPECT_EQ(store.getInt("volume"), 2);
    EXPECT_EQ(store.getFloat("volume", -1.f), -1.f);

    store.deleteKey("volume");
    EXPECT_FALSE(store.hasKey("volume"));
    EXPECT_TRUE(store.hasKey("coin"));
    ASSERT_TRUE(store.flush());

    // "volume" has held both types by now, so its absence after the reload shows that neither
    // value reached the file.
    SettingsStore reloaded(file_);
    EXPECT_FALSE(reloaded.hasKey("volume"));
    EXPECT_EQ(reloaded.getInt("coin"), 3);
}

TEST_F(SettingsTest, OnlyRealChangesMakeTheStoreDirty) {
    SettingsStore store(file_);
    store.setInt("coin", 3);
    // The flush clears the dirty flag, so the check below measures only the repeated set and the
    // delete of an absent key.
    ASSERT_TRUE(store.flush());
    store.setInt("coin", 3);
    store.deleteKey("absent");
    EXPECT_FALSE(store.dirty());
    store.deleteKey("coin");
    EXPECT_TRUE(store.dirty());
}

TEST_F(SettingsTest, KeyThatIsNotUtf8IsRefusedAndLogged) {
    LogCapture capture;
    SettingsStore store(file_);
    // The byte 0xFF never occurs in valid UTF-8; the log is expected to spell it out as the text
    // \xFF.
    store.setInt("bad\xff", 1);
    EXPECT_FALSE(store.hasKey("bad\xff"));
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(capture.has("settings key rejected (not UTF-8): bad\\xFF"));
}

// Every step of a save can be the last one before the process dies. Whatever step it is, the
// next start must read the old or the new value, and a later save must still work.
TEST_F(SettingsTest, CrashBeforeAnyStepKeepsTheOldValue) {
    for (SaveStep step : {SaveStep::WriteTemp, SaveStep::Sync, SaveStep::Close, SaveStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Starts over for each step, so a temporary file left by the previous round cannot affect
        // this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            SettingsStore first(file_);
            first.setInt("coin", 1);
            ASSERT_TRUE(first.flush());
        }
        SettingsStore dying(file_);
        dying.setInt("coin", 2);
        dying.setFloat("volume", 0.25f);
        std::vector<SaveStep> seen;
        // Returning false stops the save before that step is done. With step at Close, the hook
        // sees WriteTemp, Sync and Close, and Rename is never reached.
        dying.setFailureHook([&](SaveStep s) {
            seen.push_back(s);
            return s != step;
        });
        EXPECT_FALSE(dying.flush());
        EXPECT_TRUE(dying.dirty());
        EXPECT_EQ(seen.back(), step);

        SettingsStore restarted(file_);  // also meets whatever temporary file was left
        EXPECT_EQ(restarted.getInt("coin"), 1);
        // Only the stopped save held "volume", so finding it would mean that old and new contents
        // were mixed.
        EXPECT_FALSE(restarted.hasKey("volume"));
        // The += works on a copy, leaving file_ alone, and adds no separator: the result is
        // settings.json.corrupt beside the file.
        EXPECT_FALSE(fs::exists(fs::path(file_) += ".corrupt"));

        restarted.setInt("coin", 3);
        ASSERT_TRUE(restarted.flush());
        EXPECT_EQ(SettingsStore(file_).getInt("coin"), 3);
    }
}

TEST_F(SettingsTest, HookSeesTheStepsInOrderAndSaveCompletes) {
    SettingsStore store(file_);
    store.setInt("coin", 5);
    std::vector<SaveStep> seen;
    store.setFailureHook([&](SaveStep s) {
        seen.push_back(s);
        return true;
    });
    ASSERT_TRUE(store.flush());
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(seen, (std::vector<SaveStep>{SaveStep::WriteTemp, SaveStep::Sync, SaveStep::Close,
                                           SaveStep::Rename}));
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 5);
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".tmp"));
}

TEST_F(SettingsTest, RetryAfterAStoppedSaveWritesTheNewValue) {
    SettingsStore store(file_);
    store.setInt("coin", 1);
    // Stops only at the last step, so the retry runs after the earlier steps have already been
    // done once.
    store.setFailureHook([](SaveStep s) { return s != SaveStep::Rename; });
    EXPECT_FALSE(store.flush());
    // An empty function removes the hook, letting the next flush run through.
    store.setFailureHook({});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 1);
}

TEST_F(SettingsTest, GarbageLeftInTheTemporaryFileIsIgnored) {
    {
        SettingsStore store(file_);
        store.setInt("coin", 4);
        ASSERT_TRUE(store.flush());
    }
    // The torn text holds 9 and the real file 4, so the value read tells which file was used.
    write(fs::path(file_) += ".tmp", "{\"int\":{\"coin\":9");  // a torn write of a dead save
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_EQ(store.getInt("coin"), 4);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsTest, RealWriteFailureIsLoggedAndKeepsTheDataDirty) {
    fs::create_directories(file_);  // a folder where the file should be: rename must fail
    LogCapture capture;
    SettingsStore store(file_);
    store.setInt("coin", 1);
    EXPECT_FALSE(store.flush());
    // Staying dirty is what lets a later flush try again.
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(capture.contains("settings not saved to"));
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".tmp"));
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(SettingsTest, MissingFolderIsCreated) {
    const fs::path nested = dir_ / "a" / "b" / "settings.json";
    SettingsStore store(nested);
    store.setInt("coin", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(nested).getInt("coin"), 1);
}

// PrintTo makes a failure show the short name rather than the raw text, which may hold unprintable
// bytes.
struct CorruptCase {
    const char* name;
    std::string text;
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

// Takes only the parameter interface, since the test base class already comes through SettingsTest
// along with its folder handling.
class SettingsCorruptTest : public SettingsTest,
                            public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsCorruptTest, IsLoggedKeptAsideAndTheStoreStartsEmpty) {
    const fs::path aside = fs::path(file_) += ".corrupt";
    // Occupies the aside name beforehand, so the move has to replace an existing file.
    write(aside, "an older corrupt file");
    write(file_, GetParam().text);
    LogCapture capture;
    SettingsStore store(file_);

    EXPECT_FALSE(store.hasKey("coin"));
    EXPECT_FALSE(store.dirty());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(read(aside), GetParam().text);  // the newest one replaces the older
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find("corrupt"), std::string::npos) << line;

    store.setInt("coin", 2);  // and the store works normally again
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 2);
}

// The range cases sit just past the limits: 2147483648 is one above the largest 32-bit int, and
// 1e39 exceeds the largest float, about 3.4e38. NulBytes passes its length because a plain literal
// would end at the first zero byte and repeat the Empty case. The lambda turns each name into the
// test's suffix, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsCorruptTest,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", "{\"int\":{\"coin\":3"},
                      CorruptCase{"NotJson", "coin=3"},
                      CorruptCase{"TrailingGarbage", "{\"int\":{}}x"},
                      CorruptCase{"TopLevelArray", "[1,2]"},
                      CorruptCase{"SectionNotObject", "{\"int\":[3]}"},
                      CorruptCase{"UnknownSection", "{\"int\":{},\"bool\":{}}"},
                      CorruptCase{"IntAsText", "{\"int\":{\"coin\":\"3\"}}"},
                      CorruptCase{"FractionalInt", "{\"int\":{\"coin\":1.5}}"},
                      CorruptCase{"IntOutOfRange", "{\"int\":{\"coin\":2147483648}}"},
                      CorruptCase{"FloatOutOfRange", "{\"float\":{\"v\":1e39}}"},
                      CorruptCase{"FloatNull", "{\"float\":{\"v\":null}}"},
                      CorruptCase{"KeyOfBothTypes", "{\"int\":{\"k\":1},\"float\":{\"k\":1.0}}"},
                      CorruptCase{"InvalidUtf8", "{\"int\":{\"\xff\":1}}"},
                      CorruptCase{"NulBytes", std::string("\0\0\0\0", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole number is accepted in the float section, while a fraction in the int section counts as
// corrupt. The file still being in place shows that it was not moved aside.
TEST_F(SettingsTest, HandWrittenFileWithIntegerFloatsLoads) {
    write(file_, R"({"float":{"volume":1}})");
    SettingsStore store(file_);
    EXPECT_EQ(store.getFloat("volume"), 1.f);
    EXPECT_TRUE(fs::exists(file_));
}

}  // namespace
}  // namespace engine
