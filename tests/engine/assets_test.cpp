/*
 * Checks how resource paths are judged, escaped for the log and resolved to files below a root
 * folder. The first tests call the free functions on plain strings; the later ones use a fixture
 * that gives each test its own temporary folder, fill it with small files and look them up through
 * an AssetRoot. Where logging matters, a LogCapture is created before the calls, and its lines are
 * compared as a whole, so a surplus line fails as much as a missing one.
 */
#include "engine/platform/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathCase {
    std::string path;
    bool valid;
};

TEST(ResourcePathTest, RefusesOnlyWhatCouldLeaveTheRoot) {
    using namespace std::string_literals;
    // Dots matter only when they make up a whole segment: ".." is refused while "..." and
    // "..a/b.." pass. The lone byte 0xff is not valid UTF-8 and passes too, so the path need not
    // be well-formed text.
    const std::vector<PathCase> cases = {
        {"BackgroundPicture/thebigsquare_blackandred", true},
        {"BackgroundMusic/BGM_00", true},
        {"a", true},
        {"a-b/C_9/x", true},
        {"-", true},
        // Any file name that stays a name: spaces, dots inside, non-ASCII letters.
        {"a b", true},
        {" a", true},
        {"a/b.svg", true},
        {"a.", true},
        {"...", true},
        {"..a/b..", true},
        {"图片/条纹 蓝", true},
        {"C:/x", true},
        {"~/x", true},
        {"a\xff", true},
        // Empty names, "." and "..", absolute paths, back-slashes, controls.
        {"", false},
        {"/", false},
        {"../x", false},
        {"../../etc/passwd", false},
        {"a/../b", false},
        {"a/..", false},
        {"..", false},
        {".", false},
        {"./a", false},
        {"a/./b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"..\\x", false},
        {"a//b", false},
        {"a/", false},
        {"/a", false},
        {"a\0b"s, false},
        {"a\tb", false},
        {"a\nb", false},
        {"a\x7f", false},
        {"a\xc2\x85", false},  // U+0085, a C1 control
        {"a\xc2\xa0", true},   // U+00A0, a no-break space, is a letter like any other
    };
    for (const auto& c : cases) {
        // The path is escaped in the failure message because several cases hold control bytes that
        // would garble the output.
        EXPECT_EQ(isValidResourcePath(c.path), c.valid) << escapeForLog(c.path);
    }
}

TEST(EscapeForLogTest, KeepsPrintableAsciiAndEscapesTheRest) {
    using namespace std::string_literals;
    EXPECT_EQ(escapeForLog("plain/Text-1_x y"), "plain/Text-1_x y");
    // The s suffix keeps the zero byte and what follows it; a plain literal would be cut to "a"
    // when converted to a string.
    EXPECT_EQ(escapeForLog("a\0b"s), "a\\x00b");
    EXPECT_EQ(escapeForLog("a\\b"), "a\\\\b");
    EXPECT_EQ(escapeForLog("\n\r\x7f\xff"), "\\x0A\\x0D\\x7F\\xFF");
    // Escaping goes byte by byte, so one three-byte UTF-8 character becomes three escapes.
    EXPECT_EQ(escapeForLog("\xe5\x9b\xbe"), "\\xE5\\x9B\\xBE");
}

class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderr(false);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folders.
        root_ =
            fs::temp_directory_path() / ("assets_test_" + std::to_string(::getpid()) + "_" + name);
        // Process ids are reused, so a run that ended early may have left a folder of this name;
        // its files would upset the checks that expect nothing to be found.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
        Log::setStderr(true);
    }
    // Creates the parent folders as needed and replaces an existing file's content. Binary mode
    // writes the bytes unchanged, which the whole-file comparison relies on.
    void touch(const std::string& relative, const std::string& text = "x") {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    fs::path root_;
};

TEST_F(AssetRootTest, RejectedPathsAreLoggedOnOneCleanLine) {
    using namespace std::string_literals;
    touch("secret.txt");  // "../<root name>/secret" would reach this if not refused
    const AssetRoot assets(root_ / "sub");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../x", "resource path rejected: ../x"},
        {"../../etc/passwd", "resource path rejected: ../../etc/passwd"},
        {"/etc/passwd", "resource path rejected: /etc/passwd"},
        {"a\\b", "resource path rejected: a\\\\b"},
        {"", "resource path rejected: "},
        {"a//b", "resource path rejected: a//b"},
        {"a/./b", "resource path rejected: a/./b"},
        {"a\0b"s, "resource path rejected: a\\x00b"},
        {"a\nb\xff", "resource path rejected: a\\x0Ab\\xFF"},
        {"../" + root_.filename().string() + "/secret",
         "resource path rejected: ../" + root_.filename().string() + "/secret"},
    };
    for (const auto& [path, line] : cases) {
        // A new capture for each case, so the expected list holds that case's line alone.
        LogCapture capture;
        EXPECT_EQ(assets.find(path, AssetKind::Text), std::nullopt) << line;
        EXPECT_EQ(capture.lines(), std::vector<std::string>{line});
    }
}

TEST_F(AssetRootTest, TriesTheExtensionsOfTheKindInOrder) {
    struct Case {
        AssetKind kind;
        std::string resource;
        const char* first;
        const char* second;
    };
    const AssetRoot assets(root_);
    EXPECT_EQ(assets.root(), root_);
    // Each kind goes through three states: no file, only the second extension, then both. Creating
    // the second one first proves that it is found by itself before the first takes over.
    for (const Case& c : {Case{AssetKind::Sprite, "dir/sprite", ".svg", ".png"},
                          Case{AssetKind::Audio, "dir/audio", ".wav", ".ogg"},
                          Case{AssetKind::Text, "dir/text", ".txt", ".json"}}) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(assets.find(c.resource, c.kind), std::nullopt);
        touch(c.resource + c.second);
        EXPECT_EQ(assets.find(c.resource, c.kind), root_ / (c.resource + c.second));
        touch(c.resource + c.first);  // the first extension wins once both exist
        EXPECT_EQ(assets.find(c.resource, c.kind), root_ / (c.resource + c.first));
    }
}

TEST_F(AssetRootTest, FindsOnlyRegularFilesOfTheAskedKind) {
    LogCapture capture;
    const AssetRoot assets(root_);
    fs::create_directories(root_ / "pic.svg");  // a folder is never a resource
    touch("pic.png");
    touch("sound.png");
    // The folder pic.svg matches the extension tried first, so this also shows that the search
    // goes on to .png after a match that is not a regular file.
    EXPECT_EQ(assets.find("pic", AssetKind::Sprite), root_ / "pic.png");
    // The file sound.png exists, but .png is not among the extensions tried for audio.
    EXPECT_EQ(assets.find("sound", AssetKind::Audio), std::nullopt);
    EXPECT_EQ(assets.find("missing", AssetKind::Sprite), std::nullopt);
    EXPECT_EQ(assets.find("pic", AssetKind::Text), std::nullopt);
    EXPECT_TRUE(capture.lines().empty());  // missing resources are not logged
}

TEST_F(AssetRootTest, LoadTextReadsTheWholeFile) {
    // The length 26 counts 6 + 1 + 12 characters up to the zero byte, that byte, and 6 more.
    // Without it the string would end at the zero byte, and the test would not show that reading
    // goes past one.
    const std::string content = std::string("line 1\nzweite Zeile\0binary", 26) + "\xe4\xb8\xad";
    // Both extensions exist for this name, so getting the other file's content back shows that
    // loadText keeps the same order as find.
    touch("texts/a.json", "{}");
    touch("texts/a.txt", content);
    touch("texts/empty.txt", "");
    const AssetRoot assets(root_);
    EXPECT_EQ(assets.loadText("texts/a"), content);
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(assets.loadText("texts/empty"), std::string());
    EXPECT_EQ(assets.loadText("texts/none"), std::nullopt);
    LogCapture capture;
    EXPECT_EQ(assets.loadText("texts/a.txt"), std::nullopt);  // the path carries no extension
    // This path would end up inside the root again, yet it is refused: the ".." segment is enough.
    // Of the two failed loads in this capture only this one is logged, as the other is merely
    // missing.
    EXPECT_EQ(assets.loadText("texts/../texts/a"), std::nullopt);
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"resource path rejected: texts/../texts/a"});
}

}  // namespace
}  // namespace engine
