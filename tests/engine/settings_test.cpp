#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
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
    EXPECT_EQ(store.getFloat("coin", -1.f), 3.f);  // an int is read as that number

    store.setInt("volume", 2);  // the other type replaces the value
    EXPECT_EQ(store.getInt("volume"), 2);
    store.setFloat("volume", 0.75f);
    EXPECT_EQ(store.getInt("volume", -1), -1);

    store.deleteKey("volume");
    EXPECT_FALSE(store.hasKey("volume"));
    EXPECT_TRUE(store.hasKey("coin"));
    ASSERT_TRUE(store.flush());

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

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsCorruptTest,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", "{\"int\":{\"coin\":3"},
                      CorruptCase{"NotJson", "coin=3"},
                      CorruptCase{"TrailingGarbage", "{\"int\":{}}x"},
                      CorruptCase{"TopLevelArray", "[1,2]"},
                      CorruptCase{"SectionNotObject", "{\"int\":[3]}"},
                      CorruptCase{"InvalidUtf8", "{\"int\":{\"\xff\":1}}"},
                      CorruptCase{"NulBytes", std::string("\0\0\0\0", 4)},
                      // Refused by the limits before the parser builds anything.
                      CorruptCase{"NestedTooDeep", std::string(100000, '[')},
                      CorruptCase{"DeepInsideASection",
                                  "{\"x\":" + std::string(65, '[') + std::string(65, ']') + "}"},
                      CorruptCase{"LongerThanTheLimit",
                                  "{\"int\":{\"coin\":3}," +
                                      std::string(SettingsStore::kMaxFileBytes, ' ') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole number is accepted in the float section, while a fraction in the int section counts as
// corrupt. The file still being in place shows that it was not moved aside.
TEST_F(SettingsTest, HandWrittenFileWithIntegerFloatsLoads) {
    write(file_, R"({"float":{"volume":1}})");
    SettingsStore store(file_);
    EXPECT_EQ(store.getFloat("volume"), 1.f);
    EXPECT_TRUE(fs::exists(file_));
}

// --- what this version does not read is kept -------------------------------------------------

struct KeptCase {
    const char* name;
    std::string text;
    const char* readKey;  // a key that is still read, or ""
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsKeptTest : public SettingsTest, public ::testing::WithParamInterface<KeptCase> {};

// A newer version's file, or a value of another type, is neither set aside nor lost: it is
// logged, not used, and written back as it was when this version saves its own changes.
TEST_P(SettingsKeptTest, IsLoggedAndWrittenBackAsItWas) {
    write(file_, GetParam().text);
    const nlohmann::json before = nlohmann::json::parse(GetParam().text);
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_FALSE(fs::exists(fs::path(file_) += ".corrupt"));
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_NE(capture.lines()[0].find("kept as it is"), std::string::npos) << capture.lines()[0];
    if (*GetParam().readKey) {
        EXPECT_TRUE(store.hasKey(GetParam().readKey));
    }

    store.setInt("added", 1);
    ASSERT_TRUE(store.flush());
    nlohmann::json after = nlohmann::json::parse(read(file_));
    EXPECT_EQ(after["int"]["added"], 1);
    after["int"].erase("added");
    for (const char* section : {"int", "float"})
        if (after.contains(section) && after[section].empty() && !before.contains(section))
            after.erase(section);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsKeptTest,
    ::testing::Values(KeptCase{"UnknownSection", R"({"int":{"coin":1},"bool":{"sound":true}})",
                               "coin"},
                      KeptCase{"UnknownTopLevelValue", R"({"version":3,"float":{"v":0.5}})", "v"},
                      KeptCase{"IntAsText", R"({"int":{"coin":"3","armorLvl":2}})", "armorLvl"},
                      KeptCase{"FractionalInt", R"({"int":{"coin":1.5}})", ""},
                      KeptCase{"IntOutOfRange", R"({"int":{"coin":2147483648}})", ""},
                      KeptCase{"FloatOutOfRange", R"({"float":{"v":1e39}})", ""},
                      KeptCase{"FloatNull", R"({"float":{"v":null}})", ""},
                      KeptCase{"KeyOfBothTypes", R"({"int":{"k":1},"float":{"k":1.0}})", "k"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, CoinsStoredAsAnIntegerAreReadAndSavedAsAFloat) {
    write(file_, R"({"int":{"coin":120}})");
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_EQ(store.getFloat("coin"), 120.f);
    EXPECT_TRUE(capture.lines().empty());
    store.setFloat("coin", store.getFloat("coin") + 35.f);
    ASSERT_TRUE(store.flush());
    const nlohmann::json saved = nlohmann::json::parse(read(file_));
    EXPECT_EQ(saved["float"]["coin"], 155.0);
    EXPECT_FALSE(saved["int"].contains("coin"));
}

// --- how the file is replaced
// ---------------------------------------------------------------------

// Links planted at the names an older version used for its temporary file lead nowhere: the
// temporary file is always a fresh one.
TEST_F(SettingsTest, LinksPlantedBesideTheFileAreNeverWrittenThrough) {
    const fs::path victim = dir_ / "victim";
    write(victim, "keep me");
    for (const char* end : {".tmp", ".partial", ".lock"})
        fs::create_symlink(victim, fs::path(file_) += end);
    SettingsStore store(file_);
    store.setInt("coin", 1);
    ASSERT_TRUE(store.flush());
    SettingsStore(file_).flush();
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 1);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 5u);  // the file, the victim and the three links: no temporary left
}

TEST_F(SettingsTest, TheFileKeepsItsModeAndAReadOnlyFileIsNotReplaced) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        write(file_, R"({"int":{"coin":1}})");
        fs::permissions(file_, mode);
        SettingsStore store(file_);
        store.setInt("coin", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(fs::status(file_).permissions(), mode);
    }
    fs::permissions(file_, fs::perms(0444));
    LogCapture capture;
    SettingsStore store(file_);
    store.setInt("coin", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("read-only"));
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 2);
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0444));
}

// A umask that strips the owner's own bits (the web build's file system starts with 0777) must
// not leave a new file its writer cannot read back. Each ctest case is a process of its own, so
// the mask set here is the one the store reads.
TEST_F(SettingsTest, ANewFileStaysReadableByItsOwnerUnderAnyUmask) {
    const mode_t old = ::umask(0777);
    SettingsStore store(file_);
    store.setInt("coin", 4);
    const bool saved = store.flush();
    ::umask(old);
    ASSERT_TRUE(saved);
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(file_).permissions() & owner, owner);
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 4);
}

TEST_F(SettingsTest, ALinkedFileIsUpdatedThroughItsLink) {
    fs::create_directories(dir_ / "real");
    const fs::path real = dir_ / "real" / "s.json";
    write(real, R"({"int":{"coin":1}})");
    fs::create_symlink("real/s.json", file_);
    SettingsStore store(file_);
    EXPECT_EQ(store.getInt("coin"), 1);
    store.setInt("coin", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(SettingsStore(real).getInt("coin"), 2);
}

TEST_F(SettingsTest, ANameAsLongAsTheSystemAllowsIsSaved) {
    const fs::path longest = dir_ / std::string(255, 'n');
    SettingsStore store(longest);
    store.setInt("coin", 7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(longest).getInt("coin"), 7);
}

// A save that cannot succeed is logged once and tried again less and less often; once it can
// succeed, the data gets there.
TEST_F(SettingsTest, AFailingSaveIsLoggedOnceAndRetriedWithBackOff) {
    fs::create_directories(file_);  // a folder where the file should be
    LogCapture capture;
    SettingsStore store(file_);
    int attempts = 0;
    store.setFailureHook([&](SaveStep step) {
        attempts += step == SaveStep::WriteTemp;
        return true;
    });
    store.setInt("coin", 5);
    constexpr double kFrame = 1.0 / 60.0;
    int frame = 0;
    for (; frame < 300 * 60; ++frame) store.flushWhenDue(frame * kFrame);
    const auto& lines = capture.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("settings not saved to") != std::string::npos;
                            }),
              1);
    // 1, 2, 4 ... 32 s, then every 60 s: 10 tries in 300 s.
    EXPECT_LE(attempts, 12);
    EXPECT_GE(attempts, 6);
    EXPECT_TRUE(store.dirty());

    fs::remove(file_);
    const int fixedAt = frame;
    for (; store.dirty() && frame < fixedAt + 61 * 60; ++frame) store.flushWhenDue(frame * kFrame);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(SettingsStore(file_).getInt("coin"), 5);
    EXPECT_TRUE(capture.contains("failed attempts"));
}

// --- two processes on one file ------------------------------------------------------------------

// Two stores stand for two processes that loaded the same file and then both saved.
TEST_F(SettingsTest, ASaveMergesWhatAnotherProcessSavedMeanwhile) {
    write(file_, R"({"int":{"armorLvl":1,"skin":0,"left":1},"float":{"coin":100}})");
    SettingsStore a(file_), b(file_);
    for (SettingsStore* s : {&a, &b}) {
        s->setMergeRule("coin", MergeRule::Delta);
        s->setMergeRule("armorLvl", MergeRule::Max);
        s->setMergeRule("medal", MergeRule::Max, /*prefix=*/true);
    }
    a.setFloat("coin", 100 + 35);  // banked 35
    a.setInt("armorLvl", 3);
    a.setInt("skin", 4);
    a.setInt("medal2", 1);
    ASSERT_TRUE(a.flush());
    b.setFloat("coin", 100 - 40 + 5);  // spent 40, banked 5
    b.setInt("armorLvl", 2);
    b.setInt("skin", 5);
    b.setInt("medal2", 0);
    b.deleteKey("left");
    ASSERT_TRUE(b.flush());

    const SettingsStore after(file_);
    EXPECT_FLOAT_EQ(after.getFloat("coin"), 100 + 35 - 40 + 5);
    EXPECT_EQ(after.getInt("armorLvl"), 3);
    EXPECT_EQ(after.getInt("medal2"), 1);
    EXPECT_EQ(after.getInt("skin"), 5);  // last writer
    EXPECT_FALSE(after.hasKey("left"));
    // The saving process now holds what it wrote, the other's changes included.
    EXPECT_FLOAT_EQ(b.getFloat("coin"), 100 + 35 - 40 + 5);
    EXPECT_EQ(b.getInt("armorLvl"), 3);
    // And its next change is measured from there.
    b.setFloat("coin", b.getFloat("coin") + 1);
    ASSERT_TRUE(b.flush());
    EXPECT_FLOAT_EQ(SettingsStore(file_).getFloat("coin"), 101);
}

// Both processes bought the same levels with their coins: the second save pays its share back.
TEST_F(SettingsTest, ALevelBoughtInBothProcessesIsPaidForOnce) {
    write(file_, R"({"int":{},"float":{"coin":100}})");
    SettingsStore a(file_), b(file_);
    for (SettingsStore* s : {&a, &b}) {
        s->setMergeRule("coin", MergeRule::Delta);
        s->setMergeRule("gunLvl", MergeRule::Max);
        // Level L to L + 1 costs 10 L; an absent level is 1.
        s->setRaisePrice("gunLvl", "coin", [](std::optional<int> from, int to) {
            double paid = 0;
            for (int level = from.value_or(1); level < to; ++level) paid += 10.0 * level;
            return paid;
        });
    }
    a.setFloat("coin", 100 - 10 - 20 + 1);  // to 3, banked 1
    a.setInt("gunLvl", 3);
    ASSERT_TRUE(a.flush());
    b.setFloat("coin", 100 - 10 + 2);  // to 2, banked 2
    b.setInt("gunLvl", 2);
    ASSERT_TRUE(b.flush());
    EXPECT_FLOAT_EQ(SettingsStore(file_).getFloat("coin"), 100 - 10 - 20 + 1 + 2);
    EXPECT_EQ(SettingsStore(file_).getInt("gunLvl"), 3);

    // A raise the other did not make stays paid: b on to 4 pays for 3 to 4 only.
    b.setFloat("coin", b.getFloat("coin") - 30);
    b.setInt("gunLvl", 4);
    ASSERT_TRUE(b.flush());
    EXPECT_FLOAT_EQ(SettingsStore(file_).getFloat("coin"), 100 - 10 - 20 - 30 + 1 + 2);
}

// The engine's end-of-frame save follows the back-off: 300 seconds of frames against a save that
// cannot succeed give one log line, not one a frame.
TEST_F(SettingsTest, TheEngineRetriesAFailingSaveWithBackOff) {
    fs::create_directories(file_);  // a folder where the file should be
    LogCapture capture;
    EngineConfig config;
    config.settingsPath = file_;
    config.silentAudio = true;
    Engine engine(config);
    int attempts = 0;
    engine.settings().setFailureHook([&](SaveStep step) {
        attempts += step == SaveStep::WriteTemp;
        return true;
    });
    engine.settings().setFloat("coin", 35.f);
    for (int frame = 0; frame < 300 * 60; ++frame) engine.step(1.0 / 60.0);
    EXPECT_LE(attempts, 12);
    const auto& lines = capture.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("settings not saved to") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(engine.settings().dirty());
}

}  // namespace
}  // namespace engine
