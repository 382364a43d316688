// The command line's framing and argument rules.

#include "host/cli_common.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frame/static_date.h"

namespace {

// Both expectations are needed. The exact text shows that each escape can be undone, and the
// search for a raw newline shows that the message stays on one line. A CR LF pair becomes four
// characters, \r and then \n, so neither byte is lost.
TEST(EscapeLine, OneMessageIsOneLineAndReadsBack) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"剩余时间为0，游戏结束", "剩余时间为0，游戏结束"},
        {"a\nb", "a\\nb"},
        {"a\r\nb", "a\\r\\nb"},
        {"back\\slash", "back\\\\slash"},
        // Without escaping the back-slash, this would read back as a newline.
        {"\\n", "\\\\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string line = peepster::escapeLine(c.in);
        EXPECT_EQ(line, c.out);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

TEST(ConfigArgument, JsonTextOrFile) {
    // The two leading blanks are deliberate: text that opens with spaces before its brace must
    // still be taken as JSON, not as a file name, and must come back with the blanks intact.
    EXPECT_EQ(peepster::readConfigArgument(R"(  {"SceneTime":3})", nullptr),
              R"(  {"SceneTime":3})");

    const auto file = std::filesystem::temp_directory_path() / "peepster_cli_config_test.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(file) << R"({"SceneTime":7})";
    EXPECT_EQ(peepster::readConfigArgument(file.string(), nullptr), R"({"SceneTime":7})");
    // Removing the file lets the same path serve below as the one that can't be read.
    std::filesystem::remove(file);

    std::string error;
    EXPECT_FALSE(peepster::readConfigArgument(file.string(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos);
}

TEST(StatusLine, ShowsTimeSceneAndCountdown) {
    // The countdown isn't an argument of statusLine: it comes from this static, so the test sets
    // it by hand. 48 gives 00:48, and -1 keeps its sign and is padded to 00:-01.
    StaticDate::time = 48;
    EXPECT_EQ(peepster::statusLine(12.0, "Flapwing"), "[t=12.0s] scene=Flapwing time=00:48");
    StaticDate::time = -1;
    EXPECT_EQ(peepster::statusLine(63.0, "Main"), "[t=63.0s] scene=Main time=00:-01");
    // The static outlives this test, so a later one in the same process would otherwise start at
    // -1.
    StaticDate::Reset();
}

}  // namespace

namespace {

TEST(SettingsPath, TheOptionElseTheUsersDataFolder) {
    struct Case {
        const char* what;
        // No value means the option wasn't given and the environment decides. An empty string is a
        // given option, and it wins even with both folders set.
        std::optional<std::string> option;
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::string expected;
    };
    const Case cases[] = {
        {"the option", std::string("/tmp/s.json"), "/x", "/h", "/tmp/s.json"},
        {"'' keeps them in memory", std::string(), "/x", "/h", ""},
        {"the data folder", std::nullopt, "/x", "/h", "/x/peepster/settings.json"},
        {"an empty data folder is none", std::nullopt, "", "/h",
         "/h/.local/share/peepster/settings.json"},
        {"the home's share folder", std::nullopt, nullptr, "/h",
         "/h/.local/share/peepster/settings.json"},
        {"no home: in memory", std::nullopt, nullptr, nullptr, ""},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first change, because setenv and unsetenv may invalidate what getenv
    // returned. Afterwards the old pointers are only tested for null, which tells a variable that
    // was unset from one that was empty, so each is restored as it was.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(peepster::settingsPathFor(c.option).string(), c.expected);
    }
    set("XDG_DATA_HOME", oldXdg ? savedXdg.c_str() : nullptr);
    set("HOME", oldHome ? savedHome.c_str() : nullptr);
}

}  // namespace
