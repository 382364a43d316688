/*
 * Checks how a folder with a manifest is opened as a bundle, and how its assets are loaded by name
 * and type, cached, unloaded and opened asynchronously. Each test gets its own bundle in a
 * temporary folder and an engine with rendering off. Most tests go through the ResourceManager
 * singleton, whose state outlives a test, so the fixture releases it both before and after. The
 * tests look straight into its _ABDic to see what was cached.
 */
#include "resources/asset_bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        base_ = fs::temp_directory_path() / ("peepster_ab_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        bundle_ = base_ / "levels";
        // Three entries are good and leave out the file extension. The other three must not become
        // assets: one climbs out of the folder, one is absolute and one is not a string.
        writeFile(bundle_ / "bundle.json",
                  R"({"assets": {"first": "Texts/first", "second": "Texts/second",
                                 "dot": "Pictures/dot", "climb": "../secret",
                                 "absolute": "/etc/passwd", "number": 5}})");
        writeFile(bundle_ / "Pictures/dot.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect width='8' height='4'/></svg>");
        writeFile(bundle_ / "Texts/first.txt", "one");
        writeFile(bundle_ / "Texts/second.json", "two");
        // The file that "climb" points to really exists, so its rejection cannot be mistaken for a
        // missing file.
        writeFile(base_ / "secret.txt", "outside the bundle");
        ResourceManager::Release();
        engine::Log::setStderr(false);
        engine_ = std::make_unique<engine::Engine>();
        engine_->setRenderingEnabled(false);
    }
    void TearDown() override {
        engine_.reset();
        ResourceManager::Release();
        engine::Log::setStderr(true);
        fs::remove_all(base_);
    }
    ResourceManager& rm() { return Singleton<ResourceManager>::GetInstance(); }

    fs::path base_, bundle_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AssetBundleTest, ManifestEntriesCannotLeaveTheFolder) {
    engine::LogCapture log;
    AssetBundlePtr ab = AssetBundle::open(bundle_);
    ASSERT_NE(ab, nullptr);
    // Of the six entries three remain, sorted by name rather than in the manifest's order.
    EXPECT_EQ(ab->assetNames(), (std::vector<std::string>{"dot", "first", "second"}));
    EXPECT_TRUE(log.contains("asset bundle entry rejected: climb"));
    EXPECT_TRUE(log.contains("asset bundle entry rejected: absolute"));
    // A rejected entry is also unknown when asked for by name.
    EXPECT_EQ(rm()._resourceLoader.loadABResource<TextAsset>(ab, "climb"), nullptr);
    // The manifest file itself may be given instead of the folder.
    EXPECT_NE(AssetBundle::open(bundle_ / "bundle.json"), nullptr);
}

// Covers a folder that does not exist, JSON that is cut short, and valid JSON whose "assets" is an
// array instead of an object.
TEST_F(AssetBundleTest, BrokenBundlesOpenAsNone) {
    writeFile(base_ / "notjson/bundle.json", "{\"assets\": ");
    writeFile(base_ / "wrongshape/bundle.json", "{\"assets\": [1, 2]}");
    for (const fs::path& p : {base_ / "missing", base_ / "notjson", base_ / "wrongshape"}) {
        // A new capture for each path, so the count of one line belongs to that path alone.
        engine::LogCapture log;
        EXPECT_EQ(AssetBundle::open(p), nullptr) << p;
        EXPECT_EQ(log.lines().size(), 1u) << p;
    }
}

TEST_F(AssetBundleTest, LoadAbOpensOnceAndGivesAssetsOfTheAskedType) {
    auto first = rm().loadAB<TextAsset>(bundle_.string(), "first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "one");
    EXPECT_EQ(rm()._ABDic.size(), 1u);
    // Kept to compare after the next load: the same pointer shows that the second asset came from
    // the bundle already open.
    AssetBundlePtr cached = rm()._ABDic.begin()->second;
    EXPECT_EQ(rm().loadAB<TextAsset>(bundle_.string(), "second")->text, "two");
    EXPECT_EQ(rm()._ABDic.begin()->second, cached);
    // The name exists but is a text, so asking for a sprite gives none rather than a wrong cast.
    EXPECT_EQ(rm().loadAB<engine::Sprite>(bundle_.string(), "first"), nullptr);
    auto dot = rm().loadAB<engine::Sprite>(bundle_.string(), "dot");
    ASSERT_NE(dot, nullptr);
    // The picture is 8 by 4 pixels, so the expected size means 100 pixels to one world unit.
    EXPECT_EQ(dot->worldSize(), (engine::Vec2{0.08f, 0.04f}));
    EXPECT_EQ(rm().loadAB<TextAsset>(bundle_.string(), "third"), nullptr);
    // loadABs selects by type only: asking for "first" returns both texts, in name order.
    auto all = rm().loadABs<TextAsset>(bundle_.string(), "first");
    ASSERT_EQ(all.size(), 2u) << "the name does not narrow the result";
    EXPECT_EQ(all[1]->text, "two");
    EXPECT_EQ(rm().loadABs<engine::Sprite>(bundle_.string(), "").size(), 1u);
}

TEST_F(AssetBundleTest, AMissingBundleIsCachedAsNone) {
    const std::string path = (base_ / "nothing").string();
    EXPECT_EQ(rm().loadAB<TextAsset>(path, "first"), nullptr);
    // The failed open is stored as a null entry under its path, so code that walks _ABDic must
    // expect null bundles.
    ASSERT_EQ(rm()._ABDic.count(path), 1u);
    EXPECT_EQ(rm()._ABDic.at(path), nullptr);
    EXPECT_TRUE(rm().loadABs<TextAsset>(path, "first").empty());
}

TEST_F(AssetBundleTest, UnloadReleasesEveryBundle) {
    rm().UnloadAssetBundle(true);  // nothing cached: nothing happens
    EXPECT_TRUE(rm()._ABDic.empty());
    auto first = rm().loadAB<TextAsset>(bundle_.string(), "first");
    // This pointer keeps the bundle object alive after the cache drops it, so that its state can
    // be checked below.
    AssetBundlePtr ab = rm()._ABDic.begin()->second;
    EXPECT_EQ(ab->takenCount(), 1u);
    // With true, the bundle closes and also lets go of the assets it handed out: takenCount falls
    // from 1 to 0. `first` stays valid through the test's own pointer.
    rm().UnloadAssetBundle(true);
    EXPECT_TRUE(rm()._ABDic.empty());
    EXPECT_FALSE(ab->loaded());
    EXPECT_EQ(ab->takenCount(), 0u);
    EXPECT_TRUE(ab->assetNames().empty());
    EXPECT_EQ(rm()._resourceLoader.loadABResource<TextAsset>(ab, "first"), nullptr);
    EXPECT_EQ(first->text, "one") << "an asset still held elsewhere lives on";

    rm().loadAB<TextAsset>(bundle_.string(), "first");
    AssetBundlePtr again = rm()._ABDic.begin()->second;
    // With false, the bundle is closed just the same, but the asset taken from it still counts.
    rm().UnloadAssetBundle(false);
    EXPECT_FALSE(again->loaded());
    EXPECT_EQ(again->takenCount(), 1u);
}

TEST_F(AssetBundleTest, AsyncRequestCompletesOnTheNextFrame) {
    // The request comes back pending, with a null bundle, and is completed by the engine's next
    // step.
    auto request = rm()._resourceLoader.LoadFromMemoryAsync(bundle_.string());
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->done());
    EXPECT_EQ(request->bundle(), nullptr);
    engine_->step(0.1);
    EXPECT_TRUE(request->done());
    ASSERT_NE(request->bundle(), nullptr);
    EXPECT_EQ(rm()._resourceLoader.loadABResource<TextAsset>(request->bundle(), "second")->text, "two");

    // A failed open still yields a request that becomes done, so done() alone does not mean there
    // is a bundle.
    auto missing = rm()._resourceLoader.LoadFromMemoryAsync((base_ / "nothing").string());
    engine_->step(0.1);
    EXPECT_TRUE(missing->done());
    EXPECT_EQ(missing->bundle(), nullptr);
}

}  // namespace
