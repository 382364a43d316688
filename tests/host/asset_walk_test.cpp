// Every asset name the code asks for exists. Each scene of the catalog is loaded headless,
// started, and run for a while; then every object of every loaded scene and every template
// (inactive ones included) is walked: a picture that is meant to show has a sprite, a sound
// source has a clip, the resource manager's cache holds no miss and the log reports no failed
// request. The names the code builds ("BackgroundPicture/<name>", "BackgroundMusic/<name>",
// literal resource paths in the sources) are checked against the build's asset folder.
//
// Requests that bypass the resource manager are caught twice: the sprite cache and the audio
// system list the paths they were asked for and did not find, and a miss leaves a renderer,
// image or source of the walked trees without its picture or clip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/assets.h"
#include "engine/platform/log.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"
#include "frame/static_date.h"
#include "frame/vanta_or_move.h"
#include "games/flapwing/flapwing_resources_manager.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_sound_manager.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/scene_fixture.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

const fs::path kAssetDir = PEEPSTER_TEST_ASSET_DIR;
constexpr std::string_view kStartButton =
    "Canvas_Panel/Pano_MainBase/MainPanelSet/Button_StartGame";
// Long enough for deaths, restarts and pick-ups; the run (60 s) stays in its scene.
constexpr double kPlaySeconds = 8.0;

// Log lines of a resource request that failed somewhere on its way (path check, file read,
// picture decoding, sound loading, bundles and templates).
constexpr const char* kFailureMarks[] = {
    "resource path rejected", "asset read failed", "picture could not be decoded",
    "audio: cannot load",     "will not sound",    "template path rejected",
    "failed to build",        "asset bundle",
};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return (o.isTemplate() ? "template " : "") + path;
}

bool holdsAsset(const AnyAsset& a) {
    return assetCast<engine::Sprite>(a) || assetCast<engine::Texture>(a) ||
           assetCast<engine::AudioClip>(a) || assetCast<TextAsset>(a) ||
           assetCast<engine::GameObject>(a).isSet();
}

/// A cached resource list that found something.
bool holdsAssets(const AnyAsset& a) {
    auto nonEmpty = [&]<class T>(T*) {
        const auto* list = std::any_cast<std::vector<AssetHandle<T>>>(&a);
        return list && !list->empty();
    };
    return nonEmpty(static_cast<engine::Sprite*>(nullptr)) ||
           nonEmpty(static_cast<engine::Texture*>(nullptr)) ||
           nonEmpty(static_cast<engine::AudioClip*>(nullptr)) ||
           nonEmpty(static_cast<TextAsset*>(nullptr)) ||
           nonEmpty(static_cast<engine::GameObject*>(nullptr));
}

bool isOpaqueWhite(const engine::Color& c) {
    return c.r >= 1.f && c.g >= 1.f && c.b >= 1.f && c.a >= 1.f;
}

/// What one walk found wrong, one line per fault, and the raster names it met.
struct Walk {
    /// Faults as "<object path>: <what>" (pooled copies of one template report once).
    std::set<std::string> faults;
    std::set<std::string> rasterNames;

    void fault(const GameObject& o, const std::string& what) {
        faults.insert(pathOf(o) + ": " + what);
    }

    /// An image without a sprite is a picture that did not load, unless the scene made it a plain
    /// rectangle: the raster's ground while the spiral turns, the spiral while the ground slides,
    /// or any image given a colour of its own (a picture keeps the default, opaque white).
    void image(const engine::Image& img) {
        if (img.sprite) return;
        const GameObject& o = img.gameObject();
        if (auto* bg = o.getComponent<BackgroundRunning>()) {
            if (bg->gType >= BGType::Top && bg->gType <= BGType::Right)
                fault(o, "the raster's ground has no picture");
            return;
        }
        if (const GameObject* parent = o.parent(); parent && parent->child(0) == &o) {
            if (auto* bg = parent->getComponent<BackgroundRunning>()) {
                if (bg->gType == BGType::Forward || bg->gType == BGType::Reverse)
                    fault(o, "the raster's spiral has no picture");
                return;
            }
        }
        if (isOpaqueWhite(img.color))
            fault(o, "Image without a sprite (a picture that did not load?)");
    }

    void object(const GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* r = dynamic_cast<const engine::SpriteRenderer*>(c.get())) {
                // A plain fill (fillSize) draws no picture on purpose.
                const bool fill = r->fillSize.x > 0.f && r->fillSize.y > 0.f;
                if (!r->sprite && !(r->material && r->material->mainTexture) && !fill)
                    fault(o, "SpriteRenderer without a sprite or a material texture");
            } else if (auto* img = dynamic_cast<const engine::Image*>(c.get())) {
                image(*img);
            } else if (auto* burst = dynamic_cast<const engine::ParticleBurst*>(c.get())) {
                if (!burst->sprite) fault(o, "ParticleBurst without a sprite");
            } else if (auto* source = dynamic_cast<const engine::AudioSource*>(c.get())) {
                // The platform game's sound manager hands its sources their clips as it plays
                // them; its own clip fields are checked below.
                const bool handedAtPlay =
                    o.parent() && o.parent()->getComponent<Skyhop_SoundManager>();
                if (!source->clip && !handedAtPlay) fault(o, "AudioSource without a clip");
            } else if (auto* bg = dynamic_cast<const BackgroundRunning*>(c.get())) {
                rasterNames.insert(bg->TextureName);
                if (!o.isTemplate() && o.activeInHierarchy() && bg->gType == BGType::None)
                    fault(o, "the raster never started");
            } else if (auto* art = dynamic_cast<const Bird_ResourcesManager*>(c.get())) {
                list(o, "SkinList", art->SkinList);
                list(o, "BGList", art->BGList);
                list(o, "PillarList", art->PillarList);
            } else if (auto* vars = dynamic_cast<const Skyhop_ManagerVars*>(c.get())) {
                list(o, "platformThemeSpriteList", vars->platformThemeSpriteList);
                list(o, "skinBGSpriteList", vars->skinBGSpriteList);
            } else if (auto* sounds = dynamic_cast<const Skyhop_SoundManager*>(c.get())) {
                if (!sounds->JumpClip || !sounds->DealClip || !sounds->DiamondClip ||
                    !sounds->ButtonClickClip)
                    fault(o, "Skyhop_SoundManager lacks a clip");
            }
        }
        for (size_t i = 0; i < o.childCount(); ++i) object(*o.child(i));
    }

    template <class T>
    void list(const GameObject& o, const char* field,
              const std::vector<std::shared_ptr<T>>& entries) {
        if (entries.empty()) fault(o, std::string(field) + " is empty");
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i])
                fault(o, std::string(field) + "[" + std::to_string(i) + "] did not load");
    }

    void scene(const engine::Scene& s) {
        for (const auto& root : s.roots()) object(*root);
        for (const auto& t : s.templates()) object(*t);
    }
};

std::string joined(const std::set<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

bool exists(std::string_view resourcePath, engine::AssetKind kind) {
    return engine::AssetRoot(kAssetDir).find(resourcePath, kind).has_value();
}

struct SceneRun {
    std::string scene;
    int rasterType;
    const char* rasterName;
};

class AssetWalk : public host_test::SceneTest {
protected:
    void SetUp() override { peepster::registerAllBots(); }

    /// A module on `assetRoot` (the build's when empty).
    void makeOn(const fs::path& assetRoot) {
        module_.reset();
        peepster::ModuleConfig config;
        config.assetRoot = assetRoot;
        config.logToStderr = false;
        module_ = peepster::Module::create(config);
        ASSERT_TRUE(module_);
    }

    /// Loads `run.scene`, starts it as a player would (or lets its bot do so) and plays on.
    void playScene(const SceneRun& run, const fs::path& assetRoot) {
        makeOn(assetRoot);
        if (HasFatalFailure()) return;
        step();
        if (run.scene != "Main") {
            module_->sendConfig(R"({"SceneTime":60,"SceneName":")" + run.scene +
                                R"(","RasterTypeID":)" + std::to_string(run.rasterType) +
                                R"(,"RasterName":")" + run.rasterName + R"(","RasterSpeed":180})");
            for (int i = 0; i < 10 && module_->activeScene() != run.scene; ++i) step();
        }
        ASSERT_EQ(module_->activeScene(), run.scene);
        // Pictures decode when first drawn: draw now and then, so that a bad file shows in the log.
        engine::BufferView view(1280, 720);
        module_->renderTo(view);
        // A fresh switch per module: one keeps the bot it fed, and each module makes new bots.
        auto bots = std::make_unique<peepster::BotSwitch>();
        if (peepster::botForScene(run.scene)) {
            engine().input().setSource(bots.get());
        } else if (find(kStartButton)) {
            tap(kStartButton);
        }
        for (int i = 0; i < 4; ++i) {
            seconds(kPlaySeconds / 4);
            module_->renderTo(view);
        }
        engine().input().setSource(nullptr);
        EXPECT_EQ(module_->activeScene(), run.scene)
            << "the run left its scene while it was played";
    }

    /// Plays `run` and walks every loaded scene and the template store; adds the resource
    /// manager's misses and the log's failed requests.
    Walk playAndWalk(const SceneRun& run, const fs::path& assetRoot = {}) {
        Walk walk;
        engine::LogCapture log;
        playScene(run, assetRoot);
        if (HasFatalFailure()) return walk;
        for (engine::Scene* s : engine().loadedScenes()) walk.scene(*s);
        walk.scene(engine().templateScene());
        const ResourceManager& rm = Singleton<ResourceManager>::GetInstance();
        for (const auto& [path, asset] : rm._resourceDict)
            if (!holdsAsset(asset)) walk.faults.insert("resource request found nothing: " + path);
        for (const auto& [path, list] : rm._resourcesDict)
            if (!holdsAssets(list))
                walk.faults.insert("resource list request found nothing: " + path);
        for (const std::string& path : engine().render().sprites().missingPaths())
            walk.faults.insert("picture request found nothing: " + path);
        for (const std::string& path : engine().audio().missingClips())
            walk.faults.insert("sound request found nothing: " + path);
        for (const std::string& line : log.lines())
            for (const char* mark : kFailureMarks)
                if (line.find(mark) != std::string::npos) walk.faults.insert("log: " + line);
        module_.reset();
        return walk;
    }
};

TEST_F(AssetWalk, EveryPictureAndSoundOfEverySceneIsThere) {
    makeOn({});
    const std::vector<std::string> scenes = engine().sceneRegistry().names();
    ASSERT_FALSE(scenes.empty());

    std::vector<SceneRun> runs;
    for (const std::string& s : scenes) {
        if (s == "Main") {
            runs.push_back({s, 0, ""});
            continue;
        }
        // Both raster families: they leave different images plain.
        runs.push_back({s, 2, "thebigsquare_blackandred"});
        runs.push_back({s, 4, "spiral_blackandwhite"});
    }

    std::set<std::string> rasterNames;
    for (const SceneRun& run : runs) {
        SCOPED_TRACE(run.scene + " with raster " + std::to_string(run.rasterType) + " " +
                     run.rasterName);
        const Walk walk = playAndWalk(run);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(walk.faults.empty()) << joined(walk.faults);
        rasterNames.insert(walk.rasterNames.begin(), walk.rasterNames.end());
    }

    // The raster names the scenes carried (the configured ones once started) are pictures.
    for (const std::string& name : rasterNames)
        EXPECT_TRUE(exists("BackgroundPicture/" + name, engine::AssetKind::Sprite)) << name;
}

/// The build's asset folder as a tree of links, without the files whose resource path (the
/// path without extension) starts with one of `missing`.
fs::path assetsWithout(const fs::path& dir, const std::vector<std::string>& missing) {
    fs::remove_all(dir);
    for (const auto& e : fs::recursive_directory_iterator(kAssetDir)) {
        const fs::path rel = fs::relative(e.path(), kAssetDir);
        if (e.is_directory()) {
            fs::create_directories(dir / rel);
            continue;
        }
        const std::string resource = fs::path(rel).replace_extension().generic_string();
        bool drop = false;
        for (const std::string& m : missing) drop = drop || resource.starts_with(m);
        if (!drop) fs::create_symlink(e.path(), dir / rel);
    }
    return dir;
}

// The walk is only worth something if it sees a miss: take files away and look for the faults.
TEST_F(AssetWalk, ReportsWhatIsMissing) {
    struct Case {
        std::string missing;
        SceneRun run;
        std::string fault;
    };
    const std::vector<Case> cases = {
        // The games, once the catalog has them.
        {"Flapwing/pipe_1",
         {"Flapwing", 2, "thebigsquare_blackandred"},
         "PillarList[1] did not load"},
        {"Sounds/Bird/flap",
         {"Flapwing", 2, "thebigsquare_blackandred"},
         "AudioSource without a clip"},
        {"Skyhop/particle",
         {"Skyhop", 2, "thebigsquare_blackandred"},
         "ParticleBurst without a sprite"},
        {"Skyhop/obstacle_winter_1",
         {"Skyhop", 2, "thebigsquare_blackandred"},
         "SpriteRenderer without a sprite"},
        {"Sounds/Skyhop/jump",
         {"Skyhop", 2, "thebigsquare_blackandred"},
         "Skyhop_SoundManager lacks a clip"},
        {"UI/logo", {"Main", 0, ""}, "Canvas_Main/Logo: Image without a sprite"},
        // The caches' own lists of misses.
        {"UI/logo", {"Main", 0, ""}, "picture request found nothing: UI/logo"},
        {"Sounds/Bird/flap",
         {"Flapwing", 2, "thebigsquare_blackandred"},
         "sound request found nothing: Sounds/Bird/flap"},
        {"UI/tip",
         {"RasterPreview", 2, "thebigsquare_blackandred"},
         "template Tip: Image without a sprite"},
        {"UI/round_button",
         {"RasterPreview", 2, "thebigsquare_blackandred"},
         "Button_Music: Image without a sprite"},
        {"BackgroundPicture/thebigsquare_blackandred",
         {"RasterPreview", 2, "thebigsquare_blackandred"},
         "resource request found nothing: BackgroundPicture/thebigsquare_blackandred"},
        {"BackgroundPicture/spiral_blackandwhite",
         {"RasterPreview", 4, "spiral_blackandwhite"},
         "Canvas_BG/BG/Spiral: the raster's spiral has no picture"},
        {"BackgroundMusic/",
         {"RasterPreview", 2, "thebigsquare_blackandred"},
         "Pano_GameBase: AudioSource without a clip"},
    };
    makeOn({});
    const std::vector<std::string> names = engine().sceneRegistry().names();
    const std::set<std::string> catalog(names.begin(), names.end());
    const fs::path dir =
        fs::temp_directory_path() / ("peepster_asset_walk_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        if (!catalog.contains(c.run.scene)) continue;
        SCOPED_TRACE("without " + c.missing + " in " + c.run.scene);
        const Walk walk = playAndWalk(c.run, assetsWithout(dir, {c.missing}));
        if (HasFatalFailure()) break;
        const bool found =
            std::any_of(walk.faults.begin(), walk.faults.end(),
                        [&](const std::string& f) { return f.find(c.fault) != std::string::npos; });
        EXPECT_TRUE(found) << "expected \"" << c.fault << "\" among:" << joined(walk.faults);
    }
    fs::remove_all(dir);
}

// --- the names the code builds -----------------------------------------------------------------

/// String literals of the sources that are whole resource paths under one of the asset folders
/// (prefixes such as "Flapwing/bird_" that the code completes are left to the walk).
std::set<std::string> literalResourcePaths() {
    static const std::regex literal(
        R"re("((?:BackgroundMusic|BackgroundPicture|Flapwing|Skyhop|Sounds|UI)/[A-Za-z0-9_/-]*[A-Za-z0-9])")re");
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(PEEPSTER_SOURCE_DIR) / "src")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            // Comments mention paths in prose ("BackgroundMusic/BGM_xx").
            if (const size_t c = line.find("//"); c != std::string::npos) line.erase(c);
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                // A literal that the code goes on to complete ("UI/icon" + suffix) is a prefix.
                const size_t next =
                    line.find_first_not_of(' ', static_cast<size_t>(m->position(0) + m->length(0)));
                if (next == std::string::npos || line[next] != '+') out.insert((*m)[1]);
            }
        }
    }
    return out;
}

TEST(AssetFolders, NamesTheCodeBuildsExist) {
    peepster::ModuleConfig config;
    config.logToStderr = false;
    std::unique_ptr<peepster::Module> module = peepster::Module::create(config);
    ASSERT_TRUE(module);

    // The music list the HUD draws its tracks from.
    StaticDate::GetBackgroundMusicDicRandName();
    ASSERT_FALSE(StaticDate::BackgroundMusicDicName.empty());
    for (const std::string& name : StaticDate::BackgroundMusicDicName) {
        EXPECT_TRUE(exists("BackgroundMusic/" + name, engine::AssetKind::Audio)) << name;
        EXPECT_TRUE(module->engine().audio().loadClip("BackgroundMusic/" + name))
            << name << " does not load";
    }

    // The raster of a scene that got no configuration, and the debug key's sample run.
    for (const std::string& name :
         {BackgroundRunning().TextureName, VantaOrMove::SampleConfig().RasterName})
        EXPECT_TRUE(exists("BackgroundPicture/" + name, engine::AssetKind::Sprite)) << name;

    // Whole resource paths written out in the sources.
    const std::set<std::string> literals = literalResourcePaths();
    EXPECT_FALSE(literals.empty());
    for (const std::string& path : literals) {
        const bool sound = path.starts_with("Sounds/") || path.starts_with("BackgroundMusic/");
        EXPECT_TRUE(exists(path, sound ? engine::AssetKind::Audio : engine::AssetKind::Sprite))
            << path;
    }
}

}  // namespace
