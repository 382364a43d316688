#pragma once
// The engine: scenes and their objects, the frame loop, and the services every component uses.
//
// One call of step() is one frame, in this order:
//  1. time: frame time = elapsed x time scale, at most 1/3 s
//  2. input is sampled
//  3. host calls queued since the last frame are delivered, in arrival order
//  4. a scene load whose activation is due replaces (or joins) the loaded scenes
//  5. first-frame calls (start) for enabled components that have not had one
//  6. fixed steps of 0.02 s while the accumulator allows: fixedUpdate, physics step, contacts
//  7. every-frame calls (update), scene order then component order
//  8. routines whose wait is over resume; delayed calls; tweens advance
//  9. rendering (when a target is attached)
// 10. destruction requested during the frame; synchronous scene loads; settings reach the disk

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/settings.h"
#include "engine/time/scheduler.h"
#include "engine/time/tweens.h"

namespace engine {

class PhysicsWorld;
class RenderSystem;
class AudioSystem;

/// Set-up of an Engine.
struct EngineConfig {
    /// The asset folder (defaultAssetRoot(): the installed assets, else the build's).
    std::filesystem::path assetRoot = defaultAssetRoot();
    /// The settings file; empty keeps settings in memory only.
    std::filesystem::path settingsPath;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullScreen = false;
    uint64_t seed = 1;
    /// No audio device: the silent backend keeps play state and timing.
    bool silentAudio = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine. Throws std::logic_error when there is none.
    static Engine& current() {
        if (!current_) noEngine();
        return *current_;
    }
    static Engine* currentOrNull() { return current_; }

    // --- frame loop -------------------------------------------------------------------------
    /// Runs one frame; `elapsedSeconds` is the real time since the previous frame (headless runs
    /// pass their fixed step).
    void step(double elapsedSeconds);
    /// Frame time in seconds (the fixed step inside fixedUpdate and physics).
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }
    /// Frames run so far; the frame being run during step() (1 for the first).
    uint64_t frameCount() const { return frameCount_; }
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.f / 3.f;

    // --- scenes -----------------------------------------------------------------------------
    SceneRegistry& sceneRegistry() { return registry_; }
    /// Loads a scene asynchronously; it becomes active at step 4 of the next frame unless its
    /// activation is held back. An unknown name is logged and gives null.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name, bool additive);
    /// Loads a scene at the end of the current frame. An unknown name is logged; nothing changes.
    void loadScene(std::string_view name, bool additive);
    /// The active scene (the last one loaded), or null before the first load.
    Scene* activeScene() const;
    /// Its name, or "" before the first load.
    std::string activeSceneName() const;
    /// Scenes brought up so far, a reload of the same scene included (a host watching for
    /// reloads compares it).
    uint64_t scenesActivated() const { return scenesActivated_; }
    /// Loaded scenes in order (the persistent scene first).
    std::vector<Scene*> loadedScenes() const;
    /// The same into `out`, whose storage is reused (for callers that look every frame).
    void loadedScenes(std::vector<Scene*>& out) const;
    /// Marks the root of `object` persistent: it survives replacing loads.
    void dontDestroyOnLoad(GameObject& object);
    bool isPersistent(const GameObject& object) const;
    /// Process-long templates, e.g. those registered under a resource path.
    Scene& templateScene() { return *templateScene_; }

    // --- objects ----------------------------------------------------------------------------
    /// Copies `source` (a template or a live object) with every field value; handles inside the
    /// copied tree point into the copy. The copy goes under `parent` (null: a root of the active
    /// scene), keeps the source's active flag, and wakes at once.
    GameObject* instantiate(const GameObject& source, GameObject* parent = nullptr);
    /// The same, placed at a world position and rotation.
    GameObject* instantiate(const GameObject& source, GameObject* parent, Vec3 position, Vec3 eulerDegrees);
    /// Destroys at the end of the frame (when-disabled, then when-destroyed calls).
    void destroy(GameObject& object);
    /// Objects active in the hierarchy, in a stable order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    GameObject* findByName(std::string_view name) const;
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Calls the method named `name` on every component of `object` that has one (with `arg`
    /// for methods taking text); starts it if it is a routine. False if none has it.
    bool sendMessage(GameObject& object, std::string_view name, std::string_view arg = {});

    // --- services ---------------------------------------------------------------------------
    Scheduler& scheduler() { return *scheduler_; }
    Tweens& tweens() { return tweens_; }
    Input& input() { return input_; }
    HostBridge& host() { return host_; }
    SettingsStore& settings() { return *settings_; }
    const AssetRoot& assets() const { return assets_; }
    PhysicsWorld& physics() { return *physics_; }
    RenderSystem& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    const EngineConfig& config() const { return config_; }

    /// Screen size in pixels as the view reports it.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool fullScreen() const { return fullScreen_; }
    void setScreen(int width, int height, bool fullScreen);
    /// Rendering off skips step 9 (headless runs that need no pictures).
    void setRenderingEnabled(bool on) { renderingEnabled_ = on; }
    bool renderingEnabled() const { return renderingEnabled_; }

    // --- callbacks --------------------------------------------------------------------------
    /// Runs `fn` as a callback of `owner`: an escaping exception is logged as one line.
    template <class F> void safeCall(Component* owner, const char* what, F&& fn);
    void logException(const Component* owner, const char* what, std::exception_ptr e);

    // Internals used by GameObject.
    void markHierarchyDirty() { hierarchyDirty_ = true; }
    void wakeTree(GameObject& root);
    void callEnable(Component& c);
    void callDisable(Component& c);
    void callAwake(Component& c);

private:
    [[noreturn]] static void noEngine();
    // Started, enabled and active in the hierarchy (isActiveAndEnabled, inline for the frame loop).
    static bool runnable(const Component& c) {
        return c.started_ && c.enabled_ && c.owner_ && c.owner_->live_ &&
               c.owner_->activeInHierarchy_;
    }
    void deliverHostCalls();
    void activateDueLoads();
    void activate(SceneLoad& load);
    void unloadScene(Scene& scene);
    void destroyNow(GameObject& object);
    void runStarts();
    void rebuildLiveList();
    void flushDestroys();
    Scene* persistentScene() const { return scenes_.front().get(); }
    GameObject* cloneTree(const GameObject& source, Scene* scene, GameObject* parent);
    template <class F> void forEachLive(F&& fn) const;

    static inline Engine* current_ = nullptr;

    EngineConfig config_;
    SceneRegistry registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
    std::unique_ptr<Scene> templateScene_;
    Scene* activeScene_ = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads_;
    std::vector<std::pair<std::string, bool>> pendingSyncLoads_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // swapped with the above; both keep their room
    std::vector<Component*> live_;       // components with an update(), in scene order
    std::vector<Component*> fixedLive_;  // components with a fixedUpdate()
    // cloneTree's scratch: the handles copied with a tree, and source objects to their copies.
    using CloneMap = std::vector<std::pair<const GameObject*, GameObject*>>;
    detail::CloneFixups cloneFixups_;
    CloneMap cloneMap_;
    bool cloning_ = false;
    // Grows with every build of the two lists. A component deactivated or disabled stays in
    // them (the loops skip what is not runnable) until the next build, so only enabling one the
    // last build did not take in, or a change of the tree, calls for a new build.
    uint64_t liveStamp_ = 0;
    bool hierarchyDirty_ = true;

    std::unique_ptr<Scheduler> scheduler_;
    Tweens tweens_;
    Input input_;
    HostBridge host_;
    AssetRoot assets_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;

    double time_ = 0.0;
    // Unscaled seconds passed to step(), whatever the time scale (the settings' retry clock).
    double realTime_ = 0.0;
    float deltaTime_ = 0.f;
    float timeScale_ = 1.f;
    double accumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t scenesActivated_ = 0;
    bool inFixedStep_ = false;
    bool renderingEnabled_ = true;
    int screenWidth_;
    int screenHeight_;
    bool fullScreen_;
};

// ---------------------------------------------------------------------------------------------

template <class F>
void Engine::safeCall(Component* owner, const char* what, F&& fn) {
    try {
        fn();
    } catch (...) {
        logException(owner, what, std::current_exception());
    }
}

template <class F>
void Engine::forEachLive(F&& fn) const {
    for (const auto& s : scenes_)
        for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->forEachInSubtree(fn, false);
}

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachLive([&](GameObject& o) {
        if (!found) found = o.getComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& s : scenes_)
        for (size_t i = 0; i < s->roots_.size(); ++i)
            s->roots_[i]->forEachInSubtree(
                [&](GameObject& o) {
                    for (const auto& c : o.components())
                        if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
                },
                includeInactive);
    return out;
}

}  // namespace engine
