/*
 * Checks the ResourceManager on a real folder of assets and a headless engine: cached loads by
 * path, templates and their copies, the lists of created and persistent objects, and scene loads.
 * The fixture writes the files, resets the manager and the template library, and registers two
 * scenes, "A" and "B". Scene changes and destroyed objects are checked after a step of the engine,
 * so the tests alternate between a request, a step and a look at the result. Some read the
 * manager's own containers to see what it tracks.
 */
#include "resources/resource_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "resources/template_library.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect width='8' height='4'/></svg>";

/// A headless engine over a temporary asset root, with the manager and templates reset.
class ResourcesTest : public ::testing::Test {
protected:
    // The files are written before the engine is built over them. The manager and the templates
    // are shared by the whole process, so anything left by an earlier test is dropped first.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("peepster_res_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        writeFile(root_ / "Config/levels.txt", "level data");
        writeFile(root_ / "Config/more.json", "{\"a\":1}");
        writeFile(root_ / "Config/Deep/inner.txt", "inner");
        writeFile(root_ / "Pictures/dot.svg", kSvg);
        ResourceManager::Release();
        TemplateLibrary::Clear();
        engine::Log::setStderr(false);
        engine::EngineConfig config;
        config.assetRoot = root_;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setRenderingEnabled(false);
        // Each scene creates one object named after it, so findByName tells which scenes are
        // loaded.
        engine_->sceneRegistry().add("A", [](engine::Scene& s) { s.createObject("inA"); });
        engine_->sceneRegistry().add("B", [](engine::Scene& s) { s.createObject("inB"); });
    }
    void TearDown() override {
        engine_.reset();
        ResourceManager::Release();
        TemplateLibrary::Clear();
        engine::Log::setStderr(true);
        fs::remove_all(root_);
    }
    ResourceManager& rm() { return Singleton<ResourceManager>::GetInstance(); }
    engine::Engine& engine() { return *engine_; }
    // Every frame lasts 0.1 seconds; tests with timed waits count on this.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine_->step(0.1);
    }
    // Replaces the loaded scenes with the named one. The load is only requested by the first call;
    // the step makes the scene active, so activeScene can be used on return.
    void loadNow(const char* name) {
        engine_->loadSceneAsync(name, false);
        step();
    }

    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ResourcesTest, CachesByPathAloneAndAsksTheLoaderOnce) {
    auto text = rm().loadResource<TextAsset>("Config/levels");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "level data");
    EXPECT_EQ(rm().loadResource<TextAsset>("Config/levels"), text);  // the same object
    // The path is cached as text: asking it as another type gives none, also where the loader
    // itself would have found that type.
    EXPECT_EQ(rm().loadResource<engine::Sprite>("Config/levels"), nullptr);
    ASSERT_NE(rm().loadSprite("Pictures/dot"), nullptr);
    // The same rule the other way round: the path is cached as a sprite, so asking for its text
    // gives an empty string instead of an error.
    EXPECT_EQ(rm().loadConfigStringResource("Pictures/dot"), "");

    // A path that found nothing stays none, even once the file appears ...
    EXPECT_EQ(rm().loadConfigStringResource("Config/late"), "");
    writeFile(root_ / "Config/late.txt", "late");
    // The earlier miss was cached as well, so the loader is not asked again although the file now
    // exists.
    EXPECT_EQ(rm().loadConfigStringResource("Config/late"), "");
    // ... until the caches are forgotten.
    rm().clearResourecrsUnl();
    EXPECT_TRUE(rm()._resourceDict.empty());
    EXPECT_EQ(rm().loadConfigStringResource("Config/late"), "late");
    // Only the path asked for after the clearing is in the cache.
    EXPECT_EQ(rm()._resourceDict.size(), 1u);
}

// Uses a loader of its own, without the manager's cache, so each null here comes from the search
// by type and not from an earlier load of the same path.
TEST_F(ResourcesTest, LoaderFindsOnlyTheAskedType) {
    ResourceLoader loader;
    EXPECT_EQ(loader.loadResource<engine::Sprite>("Config/levels"), nullptr);
    EXPECT_EQ(loader.loadResource<engine::AudioClip>("Pictures/dot"), nullptr);
    EXPECT_EQ(loader.loadResource<TextAsset>("Pictures/dot"), nullptr);
    EXPECT_NE(loader.loadResource<engine::Sprite>("Pictures/dot"), nullptr);
}

// Asks for things that do exist, so the empty answers come from the base class itself.
TEST_F(ResourcesTest, BaseLoaderGivesNoneForEveryRequest) {
    BaseLoader base;
    EXPECT_EQ(base.loadResource<TextAsset>("Config/levels"), nullptr);
    EXPECT_EQ(base.loadResource<engine::Sprite>("Pictures/dot"), nullptr);
    EXPECT_TRUE(base.loadResources<TextAsset>("Config").empty());
    EXPECT_EQ(base.LoadSceneAsync("A", false), nullptr);
    EXPECT_EQ(base.LoadFromFile(root_.string()), nullptr);
    EXPECT_EQ(base.LoadFromMemoryAsync(root_.string()), nullptr);
    // LoadScene returns nothing to check, so a step is run to show that no load was queued: there
    // is still no active scene.
    base.LoadScene("A", false);
    step();
    EXPECT_EQ(engine().activeSceneName(), "");
}

TEST_F(ResourcesTest, LoadResourcesTakesAFolderAndCachesTheArray) {
    auto texts = rm().loadResources<TextAsset>("Config");
    // The search goes into subfolders. "Config/Deep/inner" comes first because the capital D sorts
    // before the small letters of "levels" and "more".
    ASSERT_EQ(texts.size(), 3u);  // Deep/inner, levels, more: by resource path
    EXPECT_EQ(texts[0]->text, "inner");
    EXPECT_EQ(texts[1]->text, "level data");
    EXPECT_EQ(texts[2]->text, "{\"a\":1}");
    // As with single resources, the first request fixes the type for that path.
    EXPECT_TRUE(rm().loadSprites("Config").empty()) << "cached as an array of texts";
    EXPECT_EQ(rm().loadSprites("Pictures").size(), 1u);
    EXPECT_EQ(rm().loadResources<TextAsset>("Config/levels").size(), 1u) << "a single resource";
    EXPECT_TRUE(rm().loadResources<TextAsset>("../Config").empty());
}

TEST_F(ResourcesTest, PathsOutsideTheAssetRootFindNothing) {
    engine::LogCapture log;
    // The third path would lead to an existing file once shortened, so it is the form of the path
    // that is refused, not just where it ends. The last one uses a backslash as separator.
    for (const char* path : {"../../etc/passwd", "/etc/passwd", "Config/../Config/levels", "Config\\levels"}) {
        EXPECT_EQ(rm().loadConfigStringResource(path), "") << path;
        EXPECT_EQ(rm().loadSprite(path), nullptr) << path;
    }
    EXPECT_TRUE(log.contains("resource path rejected"));
}

TEST_F(ResourcesTest, TemplatesByNameAreBuiltOnceAndCopied) {
    // Counts how often the builder runs. It is captured by reference, so it must outlive the calls
    // that may build the template.
    int builds = 0;
    TemplateLibrary::add("Prefabs/Tip", [&](engine::GameObject& root) {
        ++builds;
        root.createChild("Text");
        root.setTag("Tip");
    });
    loadNow("A");
    engine::Ref<engine::GameObject> tmpl = rm().getTemplateByName("Prefabs/Tip");
    ASSERT_NE(tmpl.get(), nullptr);
    EXPECT_TRUE(tmpl->isTemplate());
    // The template is named after the last part of its path.
    EXPECT_EQ(tmpl->name(), "Tip");
    EXPECT_EQ(TemplateLibrary::get("Prefabs/Tip").get(), tmpl.get());
    // Two lookups, through the manager and through the library, have run the builder once.
    EXPECT_EQ(builds, 1);

    engine::Ref<engine::GameObject> copy = rm().instantiateObj("Prefabs/Tip");
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_NE(copy->findChild("Text"), nullptr);
    // Template and copy both carry the tag, but the search finds the copy: templates are not part
    // of the scene.
    EXPECT_EQ(engine().findWithTag("Tip"), copy.get());
    EXPECT_EQ(rm()._instantiateList.size(), 1u);

    // This form takes the template itself, a position and Euler angles in degrees.
    engine::Ref<engine::GameObject> placed = rm().instantiateObj(tmpl, {1, 2, 0}, {0, 0, 90});
    EXPECT_EQ(placed->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(placed->transform().localEulerAngles().z, 90.f);
    EXPECT_FALSE(rm().instantiateObj("Prefabs/Missing").isSet());
    // The three entries are the first copy, the placed one and the none from "Prefabs/Missing".
    // Code that walks the list must therefore expect empty references.
    EXPECT_EQ(rm()._instantiateList.size(), 3u) << "a none result is tracked too";
}

// The list starts with six entries: five copies and one none. Copies 1 and 3 are made persistent
// and copy 4 is destroyed beforehand, so clearing has to destroy 0 and 2, drop the two empty
// entries and keep 1 and 3 in that order.
TEST_F(ResourcesTest, ClearInstantiateListKeepsOnlyPersistentSurvivorsInOrder) {
    loadNow("A");
    engine::GameObject& source = engine().activeScene()->createObject("source");
    std::vector<engine::Ref<engine::GameObject>> made;
    for (int i = 0; i < 5; ++i) made.push_back(rm().instantiateObj(&source));
    rm().instantiateObj(engine::Ref<engine::GameObject>());  // a none entry
    rm().setDontDestroyObj(made[1]);
    rm().setDontDestroyObj(made[3]);
    engine().destroy(*made[4]);
    step();  // made[4] is gone now
    rm().clearInstantiateList();
    // The objects are checked after a frame, as for made[4] above.
    step();
    EXPECT_TRUE(made[0].destroyed());
    EXPECT_TRUE(made[2].destroyed());
    ASSERT_EQ(rm()._instantiateList.size(), 2u);
    EXPECT_EQ(rm()._instantiateList[0].get(), made[1].get());
    EXPECT_EQ(rm()._instantiateList[1].get(), made[3].get());
    // clear() spares the persistent objects too, so the list still holds the same number.
    rm().clear();
    step();
    EXPECT_EQ(rm()._instantiateList.size(), 2u);
}

TEST_F(ResourcesTest, SetDontDestroyObjListsOnceAndSurvivesSceneChanges) {
    loadNow("A");
    engine::Ref<engine::GameObject> keep = &engine().activeScene()->createObject("keep");
    rm().setDontDestroyObj(keep);
    // The second call must not add the object to the list again.
    rm().setDontDestroyObj(keep);
    EXPECT_EQ(rm()._dontDestroyList.size(), 1u);
    EXPECT_TRUE(rm().isObjectIsDontDestroy(keep->instanceId()));
    // An id far from the one just listed stands for an object that was never marked.
    EXPECT_FALSE(rm().isObjectIsDontDestroy(keep->instanceId() + 1000));
    // Loading "B" replaces "A", where `keep` was created. It lives on, while the unmarked "inA" is
    // gone.
    loadNow("B");
    ASSERT_NE(keep.get(), nullptr);
    EXPECT_TRUE(engine().isPersistent(*keep));
    EXPECT_EQ(engine().findByName("inA"), nullptr);
}

TEST_F(ResourcesTest, SceneLoadsReplaceOrAdd) {
    struct Case {
        bool additive;
        bool async;
        bool oldSceneStays;
    };
    // All four combinations of replacing or adding, with and without async. The old scene should
    // stay exactly when the load is additive.
    for (const Case& c : std::vector<Case>{{false, true, false}, {true, true, true}, {false, false, false}, {true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.additive) + std::to_string(c.async));
        // Loading "A" in replacing mode also removes what the previous round left, so "inB" cannot
        // be found by accident.
        loadNow("A");
        if (c.async) {
            auto load = rm().LoadSceneAsync("B", c.additive);
            ASSERT_NE(load, nullptr);
            // The handle is not done until a frame has passed, the same delay the call without a
            // handle has.
            EXPECT_FALSE(load->done());
            step();
            EXPECT_TRUE(load->done());
        } else {
            rm().LoadScene("B", c.additive);
            step();
        }
        EXPECT_NE(engine().findByName("inB"), nullptr);
        EXPECT_EQ(engine().findByName("inA") != nullptr, c.oldSceneStays);
    }
    engine::LogCapture log;
    // An unknown scene gives no handle, so callers must check for null before asking done(); the
    // log names the scene.
    EXPECT_EQ(rm().LoadSceneAsync("Nowhere", false), nullptr);
    EXPECT_TRUE(log.contains("Nowhere"));
}

/// Runs WaitLoadScene from a persistent object, so the routine outlives the scene it replaces.
class Runner : public engine::Component {};

TEST_F(ResourcesTest, WaitLoadSceneWithTimeZeroEndsOnTheFrameTheLoadIsDone) {
    loadNow("A");
    engine::GameObject& holder = engine().activeScene()->createObject("runner");
    auto& runner = holder.addComponent<Runner>();
    // Without this the holder would go away with "A", and the routine could not be seen to end by
    // itself.
    engine().dontDestroyOnLoad(holder);
    // Starting the routine does not finish it even with a wait of 0: it takes the two frames
    // below.
    const engine::RoutineId id = runner.startRoutine(rm().WaitLoadScene("B", 0.f, false));
    EXPECT_TRUE(engine().scheduler().running(id));
    step();  // the wait is over: the load starts, held, then allowed
    EXPECT_TRUE(engine().scheduler().running(id));
    EXPECT_EQ(engine().activeSceneName(), "A");
    step();  // activated, and the routine sees it done
    EXPECT_EQ(engine().activeSceneName(), "B");
    EXPECT_FALSE(engine().scheduler().running(id));
}

// The wait of 0.25 seconds is still running after two frames (0.2) and over after the third (0.3).
// Only then is the scene asked for, and as it does not exist, the routine ends and "A" stays
// active.
TEST_F(ResourcesTest, WaitLoadSceneOfAnUnknownSceneJustEnds) {
    loadNow("A");
    auto& runner = engine().activeScene()->createObject("runner").addComponent<Runner>();
    const engine::RoutineId id = runner.startRoutine(rm().WaitLoadScene("Nowhere", 0.25f, false));
    step(2);
    EXPECT_TRUE(engine().scheduler().running(id));
    step();
    EXPECT_FALSE(engine().scheduler().running(id));
    EXPECT_EQ(engine().activeSceneName(), "A");
}

// `text` holds the first object, so an equal pointer after the change of scene means the cache
// still had it and did not load the file again.
TEST_F(ResourcesTest, CachesSurviveSceneChanges) {
    loadNow("A");
    auto text = rm().loadResource<TextAsset>("Config/levels");
    loadNow("B");
    EXPECT_EQ(rm().loadResource<TextAsset>("Config/levels"), text);
}

}  // namespace
