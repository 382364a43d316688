// The layers' rule, read from the sources: an include only points down (engine < resources <
// frame < games < host), and a game never includes another game. The libraries catch an arrow
// up only when it needs a symbol; an include of a header alone would slip through them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Where a file of src/ sits: its layer's rank and, in the games' layer, the game.
struct Place {
    int rank = -1;
    std::string game;
};

constexpr const char* kLayers[] = {"engine", "resources", "frame", "games", "host"};
constexpr int kGames = 3;

/// The place of `path` relative to src/ ("games/skyhop/scene/skyhop_scene.cpp"); none outside
/// the layers. The C ABI's header ("peepster/peepster.h") is the host's.
std::optional<Place> placeOf(const fs::path& path) {
    auto part = path.begin();
    if (part == path.end()) return std::nullopt;
    const std::string top = part->string();
    if (top == "peepster") return Place{4, {}};
    for (int rank = 0; rank < 5; ++rank) {
        if (top != kLayers[rank]) continue;
        Place place{rank, {}};
        if (rank == kGames && ++part != path.end() && std::next(part) != path.end())
            place.game = part->string();
        return place;
    }
    return std::nullopt;
}

std::string describe(const Place& p) {
    return p.game.empty() ? kLayers[p.rank] : std::string(kLayers[p.rank]) + "/" + p.game;
}

/// Every include under `srcRoot` that breaks the rule, as "file:line: includes X (layer ->
/// layer)". Includes are resolved as the compiler does: beside the file first, then from src/.
std::vector<std::string> wrongIncludes(const fs::path& srcRoot) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path file = fs::relative(entry.path(), srcRoot);
        const std::optional<Place> from = placeOf(file);
        if (!from) continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const fs::path named = m[1].str();
            fs::path target = (file.parent_path() / named).lexically_normal();
            if (!fs::exists(srcRoot / target)) target = named.lexically_normal();
            const std::optional<Place> to = placeOf(target);
            if (!to) continue;
            std::string why;
            if (to->rank > from->rank)
                why = "points up";
            else if (from->rank == kGames && to->rank == kGames && !from->game.empty() &&
                     to->game != from->game)
                why = "a game includes another game";
            if (!why.empty())
                wrong.push_back(file.string() + ":" + std::to_string(lineNo) + ": includes " +
                                named.string() + " (" + describe(*from) + " -> " +
                                describe(*to) + ", " + why + ")");
        }
    }
    return wrong;
}

TEST(IncludeGraph, EveryIncludeOfTheSourcesPointsDownAndNoGameIncludesAnother) {
    const fs::path src = fs::path(PEEPSTER_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src / "games")) << src;
    std::string report;
    for (const std::string& line : wrongIncludes(src)) report += line + "\n";
    EXPECT_EQ(report, "");
}

// The check itself, on small trees: what it must flag, and what it must let through.
TEST(IncludeGraph, FlagsEveryArrowUpAndEveryGameToGameInclude) {
    struct Case {
        const char* file;
        const char* include;
        bool wrong;
    };
    const Case cases[] = {
        {"engine/core/a.h", "resources/b.h", true},
        {"resources/a.cpp", "frame/b.h", true},
        {"frame/scenes/a.cpp", "games/skyhop/b.h", true},
        {"games/flapwing/a.cpp", "host/b.h", true},
        {"engine/core/a.cpp", "peepster/peepster.h", true},
        {"games/rotorace/scene/a.cpp", "games/skyhop/b.h", true},
        {"games/skyhop/a.cpp", "../flapwing/b.h", true},
        {"frame/a.cpp", "../host/b.h", true},
        {"host/a.cpp", "games/skyhop/b.h", false},
        {"games/skyhop/scene/a.cpp", "games/skyhop/b.h", false},
        {"games/skyhop/a.cpp", "frame/b.h", false},
        {"frame/a.cpp", "engine/core/b.h", false},
        {"engine/core/a.cpp", "engine/render/b.h", false},
        {"resources/a.cpp", "<vector>", false},
    };
    const fs::path root = fs::temp_directory_path() / ("include_graph_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        fs::remove_all(root);
        const std::string include(c.include);
        const bool angled = include.front() == '<';
        // The included file exists where the include names it, as in a real tree.
        if (!angled) {
            const fs::path target = (fs::path(c.file).parent_path() / include).lexically_normal();
            const fs::path where = fs::exists(root / target) || include.starts_with("..")
                                       ? target
                                       : fs::path(include);
            fs::create_directories((root / where).parent_path());
            std::ofstream(root / where) << "#pragma once\n";
        }
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a file\n#include "
                                     << (angled ? include : "\"" + include + "\"") << "\n";
        const std::vector<std::string> wrong = wrongIncludes(root);
        if (c.wrong) {
            ASSERT_EQ(wrong.size(), 1u);
            EXPECT_NE(wrong[0].find(std::string(c.file) + ":2:"), std::string::npos) << wrong[0];
        } else {
            EXPECT_TRUE(wrong.empty()) << wrong.front();
        }
    }
    fs::remove_all(root);
}

}  // namespace
