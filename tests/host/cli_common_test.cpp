// The command line's framing and argument rules.

#include "host/cli_common.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/static_date.h"

namespace {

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
    EXPECT_EQ(peepster::readConfigArgument(R"(  {"SceneTime":3})", nullptr),
              R"(  {"SceneTime":3})");

    const auto file = std::filesystem::temp_directory_path() / "peepster_cli_config_test.json";
    std::ofstream(file) << R"({"SceneTime":7})";
    EXPECT_EQ(peepster::readConfigArgument(file.string(), nullptr), R"({"SceneTime":7})");
    std::filesystem::remove(file);

    std::string error;
    EXPECT_FALSE(peepster::readConfigArgument(file.string(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos);
}

TEST(StatusLine, ShowsTimeSceneAndCountdown) {
    StaticDate::time = 48;
    EXPECT_EQ(peepster::statusLine(12.0, "Flapwing"), "[t=12.0s] scene=Flapwing time=00:48");
    StaticDate::time = -1;
    EXPECT_EQ(peepster::statusLine(63.0, "Main"), "[t=63.0s] scene=Main time=00:-01");
    StaticDate::ResetForTests();
}

}  // namespace
