// The configuration fuzzer's corpus, replayed in the normal build: every input in fuzz/corpus
// goes through the fuzzer's own harness, one engine for all of them as in a fuzzing run, and
// must keep every rule the harness checks (fuzz/config_fuzz.cpp). A new input found by fuzzing
// joins the table by being added to the corpus.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config_fuzz.h"

namespace {

namespace fs = std::filesystem;

TEST(ConfigFuzzCorpus, EveryInputKeepsTheRulesOfARun) {
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(PEEPSTER_FUZZ_CORPUS_DIR))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), 10u) << "the corpus is missing from " << PEEPSTER_FUZZ_CORPUS_DIR;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const std::string& broken : config_fuzz::RunOne(text))
            ADD_FAILURE() << input.filename().string() << ": " << broken;
    }
}

// The rules catch what they are about: text the fuzzer did not find, one for each way a
// configuration goes.
TEST(ConfigFuzzCorpus, HandWrittenConfigurationsKeepThemToo) {
    const char* const texts[] = {
        R"({"SceneTime":0,"SceneName":"Raster"})",
        R"({"SceneTime":5,"SceneName":"Nowhere"})",
        R"({"SceneTime":5,"SceneName":"Main"})",
        R"({"SceneTime":5,"SceneName":"Raster","RasterTypeID":7,"RasterSpeed":401})",
        R"({"SceneTime":5,"SceneName":"Raster","RasterName":"a/../b"})",
        "{\"SceneTime\":5,\"SceneName\":\"Raster\",\"RasterName\":\"line\\nbreak\"}",
        "not json\n\r",
    };
    for (const char* text : texts)
        for (const std::string& broken : config_fuzz::RunOne(text))
            ADD_FAILURE() << text << ": " << broken;
}

}  // namespace
