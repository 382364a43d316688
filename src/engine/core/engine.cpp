/*
 * Runs the frame loop and manages the object trees, from building and waking them to taking them
 * apart. step() drives the rest: it walks two cached component lists and leaves destruction and
 * synchronous scene loads to the end of the frame. Those requests wait in queues, and tree changes
 * set hierarchyDirty_, so component code can ask for them in the middle of a walk. Lifecycle calls
 * go through safeCall, which logs an escaping exception and lets the frame go on. Scenes own their
 * roots and objects own their children, while the frame lists and the start and destroy queues
 * hold plain pointers.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/render_system.h"
#include "engine/time/call_registry.h"

namespace engine {

// The argument is moved into config_, so the later initializers read config_ and not the
// parameter. This depends on config_ being declared before assets_ and the screen fields, because
// members are initialized in declaration order.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), assets_(config_.assetRoot), screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight), fullScreen_(config_.fullScreen) {
    if (current_) throw std::logic_error("an engine is already running in this process");
    current_ = this;
    random().seed(config_.seed);
    scheduler_ = std::make_unique<Scheduler>(*this);
    settings_ = std::make_unique<SettingsStore>(config_.settingsPath);
    // The persistent scene must be the first entry: persistentScene() returns the front, and a
    // replacing load unloads everything behind it. It is live from the start, so objects copied
    // into it wake at once.
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
    scenes_.front()->live_ = true;
    templateScene_ = std::make_unique<Scene>(*this, "Templates");
    physics_ = std::make_unique<PhysicsWorld>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
    audio_ = std::make_unique<AudioSystem>(*this, config_.silentAudio);
}

Engine::~Engine() {
    // Objects go first, with their calls, while the services they unregister from still exist.
    for (size_t i = scenes_.size(); i-- > 0;) unloadScene(*scenes_[i]);
    scenes_.clear();
    templateScene_.reset();
    pendingDestroy_.clear();
    audio_.reset();
    render_.reset();
    physics_.reset();
    // With an empty path the settings exist in memory only, so there is nothing to write.
    if (!config_.settingsPath.empty()) settings_->flush();
    scheduler_.reset();
    // Cleared last, so that onDestroy calls made during the unloading above can still reach the
    // engine through current().
    current_ = nullptr;
}

void Engine::noEngine() { throw std::logic_error("no engine is running"); }

void Engine::setScreen(int width, int height, bool fullScreen) {
    // Sizes below one pixel are raised to one, so 0 x -5 becomes 1 x 1 and later divisions by
    // width or height have a non-zero divisor.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
    fullScreen_ = fullScreen;
}

// --- frame ------------------------------------------------------------------------------------

void Engine::step(double elapsedSeconds) {
    ++frameCount_;
    if (elapsedSeconds > 0.0 && std::isfinite(elapsedSeconds)) realTime_ += elapsedSeconds;
    // Negative time counts as zero, and so does NaN, since std::max keeps its first argument when
    // the comparison fails. The cap applies after scaling: 0.2 s at time scale 2 is 0.4 s and is
    // cut to 1/3 s. That also bounds the loop below to 17 fixed steps in one frame.
    double scaled = std::max(0.0, elapsedSeconds) * timeScale_;
    deltaTime_ = static_cast<float>(std::min(scaled, static_cast<double>(kMaxFrameTime)));
    time_ += deltaTime_;

    input_.sample(*this);
    deliverHostCalls();
    if (!pendingLoads_.empty()) activateDueLoads();
    // Starts run before both walks because runnable() demands started_. A component enabled later
    // in the frame, say by an object created in an update, therefore gets its start and first
    // update in the next frame.
    if (!pendingStart_.empty()) runStarts();

    accumulator_ += deltaTime_;
    // The margin keeps 0.1 s frames at exactly five steps.
    while (accumulator_ + 1e-7 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        inFixedStep_ = true;
        // The list is rebuilt between walks and not during one, and destroy() only queues, so the
        // indexes and pointers hold while fixedUpdate calls change the tree. Components added
        // meanwhile join at the next rebuild.
        if (hierarchyDirty_) rebuildLiveList();
        for (size_t i = 0, n = fixedLive_.size(); i < n; ++i) {
            Component* c = fixedLive_[i];
            if (runnable(*c)) safeCall(c, "fixedUpdate", [c] { c->fixedUpdate(); });
        }
        try {
            physics_->step(kFixedStep);
        } catch (...) {
            // Out of memory, say: the next frame must not still count as inside a fixed step.
            inFixedStep_ = false;
            throw;
        }
        inFixedStep_ = false;
    }
    // The margin can let a step run slightly early: 0.01999995 passes the test and leaves about
    // -0.00000005, which is reset here.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    // The fixed steps may have changed the tree, so the list is checked again before the updates.
    if (hierarchyDirty_) rebuildLiveList();
    for (size_t i = 0, n = live_.size(); i < n; ++i) {
        Component* c = live_[i];
        if (runnable(*c)) safeCall(c, "update", [c] { c->update(); });
    }

    // Scheduler and tweens run on scaled time. At time scale 0 time_ stands still while
    // frameCount_ still grows.
    scheduler_->advance(time_, frameCount_);
    tweens_.advance(deltaTime_);
    if (audio_->playingCount() > 0) audio_->update(deltaTime_);

    if (renderingEnabled_) render_->render();

    if (!pendingDestroy_.empty()) flushDestroys();
    if (!pendingSyncLoads_.empty()) {
        // The queue is taken out before any load runs. A scene that asks for another load while it
        // is built or woken adds to the emptied queue, and that request waits for the end of the
        // next frame.
        auto loads = std::move(pendingSyncLoads_);
        pendingSyncLoads_.clear();
        for (auto& [name, additive] : loads) {
            SceneLoad load;
            load.name_ = name;
            load.additive_ = additive;
            activate(load);
        }
    }
    // A save that fails waits before it is tried again (the store's back-off, in real time).
    if (!config_.settingsPath.empty() && settings_->dirty()) settings_->flushWhenDue(realTime_);
}

// Collects raw pointers to components on active objects, scene by scene, so the persistent scene's
// components come first.
void Engine::rebuildLiveList() {
    live_.clear();
    fixedLive_.clear();
    const uint64_t stamp = ++liveStamp_;
    forEachLive([this, stamp](GameObject& o) {
        for (const auto& c : o.components_) {
            // started_ is not required here; runnable() tests it during the walk. A component
            // still waiting for its start can thus be listed already and needs no further rebuild
            // once started.
            if (!c->enabled_ || !c->awoken_) continue;
            if (c->hasUpdate_) live_.push_back(c.get());
            if (c->hasFixedUpdate_) fixedLive_.push_back(c.get());
            // The stamp records that this build took the component in. callEnable compares it to
            // tell whether enabling the component again needs a new build.
            c->liveStamp_ = stamp;
        }
    });
    hierarchyDirty_ = false;
}

// Repeats until the queue stays empty, so components that a start call creates or enables get
// their own start in the same frame.
void Engine::runStarts() {
    // Both lists keep their room across frames (they swap), so steady frames allocate nothing.
    std::vector<Component*>& batch = startBatch_;
    while (!pendingStart_.empty()) {
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (!c) continue;  // destroyed while it waited
            // Cleared before the test below: a component that is inactive now leaves the queue and
            // can be queued again by its next callEnable.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a start that throws is logged once and not repeated.
            c->started_ = true;
            safeCall(c, "start", [c] { c->start(); });
        }
        batch.clear();
    }
}

// --- lifecycle calls --------------------------------------------------------------------------

void Engine::callAwake(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so awake runs once even if it throws or causes its own tree to be woken
    // again.
    c.awoken_ = true;
    hierarchyDirty_ = true;
    safeCall(&c, "awake", [&c] { c.awake(); });
}

void Engine::callEnable(Component& c) {
    c.enableCalled_ = true;
    // A component disabled and enabled again since the last build is still in the lists with a
    // matching stamp, so toggling it costs no rebuild.
    if ((c.hasUpdate_ || c.hasFixedUpdate_) && c.liveStamp_ != liveStamp_) hierarchyDirty_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        // The slot lets destroyNow find this entry directly instead of searching the queue.
        c.startSlot_ = static_cast<uint32_t>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
    safeCall(&c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::callDisable(Component& c) {
    c.enableCalled_ = false;
    // It stays in the frame lists, skipped while it is not runnable.
    safeCall(&c, "onDisable", [&c] { c.onDisable(); });
}

// Marks the whole subtree live, inactive objects included, then calls awake and onEnable for each
// component in turn, parents before children. Inactive branches are passed over, so their
// components stay unawoken here.
void Engine::wakeTree(GameObject& root) {
    root.forEachInSubtree([](GameObject& o) { o.live_ = !o.isTemplate_; }, true);
    root.refreshActive(false);
    hierarchyDirty_ = true;
    // Awake may change the tree under us, so walk by index and re-read sizes.
    auto wake = [this](auto&& self, GameObject& o) -> void {
        if (!o.activeInHierarchy_ || !o.live_) return;
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_) callAwake(c);
            // The flags are read again because awake may have switched off the object or the
            // component, or already led to its enable call.
            if (o.activeInHierarchy_ && c.enabled_ && !c.enableCalled_) callEnable(c);
        }
        for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    wake(wake, root);
}

// The exception is rethrown only to read its message; anything not derived from std::exception
// keeps the default text. A failing update of type Door on object Gate logs "exception in
// Door.update on 'Gate': " and the message.
void Engine::logException(const Component* owner, const char* what, std::exception_ptr e) {
    std::string message = "unknown exception";
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        message = ex.what();
    } catch (...) {
    }
    std::string where = owner ? owner->typeName() + "." + what : std::string(what);
    if (owner && owner->owner_) where += " on '" + owner->gameObject().name() + "'";
    log("exception in " + where + ": " + message);
}

// --- host calls -------------------------------------------------------------------------------

void Engine::deliverHostCalls() {
    // Calls that come before the first scene is up wait for it.
    if (!activeScene_ || !host_.pending()) return;
    for (HostCall& call : host_.take()) {
        // The search covers active objects only, so a call to an inactive object is logged as
        // having no target.
        GameObject* target = findByName(call.object);
        if (!target) {
            log("host call " + call.method + ": no object named '" + call.object + "'");
            continue;
        }
        if (!sendMessage(*target, call.method, call.arg))
            log("host call " + call.method + ": no receiver on '" + call.object + "'");
    }
}

bool Engine::sendMessage(GameObject& object, std::string_view name, std::string_view arg) {
    bool found = false;
    // A called method may destroy the object, which turns this handle null and ends the loop
    // before components_ is touched again. The size is re-read because a method may also add
    // components.
    Ref<GameObject> keep(object);
    for (size_t i = 0; keep && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        const CallEntry* e = CallRegistry::find(*c, name);
        if (!e) continue;
        // Set before the call, so a receiver that throws still counts as found.
        found = true;
        if (e->method) {
            safeCall(c, "call by name", [&] { e->method(*c, arg); });
        } else if (e->routine) {
            safeCall(c, "call by name", [&] { c->startRoutine(e->routine(*c, arg)); });
        }
    }
    return found;
}

// --- scenes -----------------------------------------------------------------------------------

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name, bool additive) {
    if (!registry_.has(name)) {
        log("scene '" + std::string(name) + "' is not in this build");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    load->additive_ = additive;
    // The frame is noted so that activation waits for a later one. The queue and the caller share
    // the load, which lets the caller hold it back through allow_ and see done_.
    load->requestFrame_ = frameCount_;
    pendingLoads_.push_back(load);
    return load;
}

void Engine::loadScene(std::string_view name, bool additive) {
    if (!registry_.has(name)) {
        log("scene '" + std::string(name) + "' is not in this build");
        return;
    }
    // Only queued, because the caller may be a component in a scene that the load would destroy.
    pendingSyncLoads_.emplace_back(std::string(name), additive);
}

void Engine::activateDueLoads() {
    // Loads activate in request order; one that is held back holds back those behind it.
    while (!pendingLoads_.empty()) {
        auto load = pendingLoads_.front();
        // A load requested during frame 7 fails the test while frameCount_ is 7 and can activate
        // from frame 8 on.
        if (load->requestFrame_ >= frameCount_ || !load->allow_) break;
        // Removed before activation, since the scene's own code may request further loads and so
        // grow this vector.
        pendingLoads_.erase(pendingLoads_.begin());
        activate(*load);
    }
}

// Brings up one scene: unload the others if it replaces them, build, mark live, then wake. The
// builder is looked up first, so an unknown name leaves the loaded scenes alone.
void Engine::activate(SceneLoad& load) {
    const SceneBuilder* builder = registry_.find(load.name_);
    if (!builder) return;
    if (!load.additive_) {
        while (scenes_.size() > 1) {
            unloadScene(*scenes_.back());
            scenes_.pop_back();
        }
        activeScene_ = nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(*this, load.name_));
    ++scenesActivated_;
    Scene* scene = scenes_.back().get();
    // An additive load keeps the present active scene. This is set before the builder runs, so
    // after a replacing load parentless copies made by the builder land in the new scene.
    if (!activeScene_) activeScene_ = scene;
    try {
        (*builder)(*scene);
    } catch (const std::exception& e) {
        // Whatever was built before the exception stays in the scene and is woken below.
        log("scene '" + load.name_ + "' failed to build: " + e.what());
    }
    // While this was false, instantiate left its copies asleep, so no awake runs against a
    // half-built scene.
    scene->live_ = true;
    // A root may leave the scene while the scene wakes (made persistent in its awake), so wake
    // the roots as they were built, through handles.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(scene->roots_.size());
    for (const auto& r : scene->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* root = r.get()) wakeTree(*root);
    load.done_ = true;
}

// Roots go from last to first, and the loop re-reads the list, so roots that an onDestroy call
// adds to this scene are destroyed too. Templates are dropped without lifecycle calls.
void Engine::unloadScene(Scene& scene) {
    while (!scene.roots_.empty()) destroyNow(*scene.roots_.back());
    scene.templates_.clear();
    if (activeScene_ == &scene) activeScene_ = nullptr;
}

Scene* Engine::activeScene() const { return activeScene_; }

std::string Engine::activeSceneName() const { return activeScene_ ? activeScene_->name() : std::string(); }

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    loadedScenes(out);
    return out;
}

void Engine::loadedScenes(std::vector<Scene*>& out) const {
    out.clear();
    for (const auto& s : scenes_) out.push_back(s.get());
}

// Ownership of a tree sits with its root, so marking a child moves its ancestors and siblings as
// well.
void Engine::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->isTemplate_ || root->scene_ == persistentScene() || !root->scene_) return;
    auto owned = root->scene_->detachRoot(root);
    if (!owned) return;
    root->setSceneRecursive(persistentScene(), false);
    persistentScene()->attachRoot(std::move(owned));
    hierarchyDirty_ = true;
}

bool Engine::isPersistent(const GameObject& object) const { return object.scene_ == persistentScene(); }

// --- objects ----------------------------------------------------------------------------------

GameObject* Engine::cloneTree(const GameObject& source, Scene* scene, GameObject* parent) {
    // The scratch lists are the engine's and keep their room, so a pool filling its stock with
    // dozens of copies on a scene's first frame allocates none for them. A copy made while
    // another is being made (from a copy constructor) takes lists of its own.
    detail::CloneFixups localFixups;
    CloneMap localMap;
    const bool nested = cloning_;
    detail::CloneFixups& fixups = nested ? localFixups : cloneFixups_;
    CloneMap& map = nested ? localMap : cloneMap_;
    fixups.refs.clear();
    map.clear();
    cloning_ = true;
    detail::CloneFixups* outer = detail::CloneFixups::active;
    // Handles copied while this is set are collected in the list. The outer list is put back
    // afterwards, so an enclosing clone goes on collecting its own.
    detail::CloneFixups::active = &fixups;
    bool asTemplate = parent && parent->isTemplate_;

    auto copy = [&](auto&& self, const GameObject& src, GameObject* newParent) -> GameObject* {
        auto* o = new GameObject(src.name_, scene, asTemplate);
        o->tag_ = src.tag_;
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->parent_ = newParent;
        o->transform_.copyLocalFrom(src.transform_);
        map.emplace_back(&src, o);
        o->components_.reserve(src.components_.size());
        o->children_.reserve(src.children_.size());
        for (const auto& c : src.components_) {
            // Each component carries its own clone function, so the engine can copy it without
            // knowing its concrete type. That function and the two flags are passed on, so the
            // copy can be cloned again and enter the frame lists.
            Component* cc = c->clone_(*c);
            cc->clone_ = c->clone_;
            cc->hasUpdate_ = c->hasUpdate_;
            cc->hasFixedUpdate_ = c->hasFixedUpdate_;
            cc->owner_ = o;
            o->components_.emplace_back(cc);
        }
        for (const auto& ch : src.children_) o->children_.emplace_back(self(self, *ch, o));
        return o;
    };
    GameObject* root = nullptr;
    try {
        root = copy(copy, source, parent);
    } catch (...) {
        detail::CloneFixups::active = outer;
        cloning_ = nested;
        throw;
    }
    detail::CloneFixups::active = outer;

    // Sorted by source address for the binary search below. The search key pairs the target with
    // null, which sorts at or before the target's real entry, so lower_bound lands on it.
    std::sort(map.begin(), map.end());
    for (detail::RefBase* r : fixups.refs) {
        GameObject* target = r->objectPtr();
        if (!target) continue;
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<const GameObject*, GameObject*>(target, nullptr));
        // Only handles to objects inside the copied tree are moved. If A holds handles to its
        // child B and to an outside object C, the copy of A points to the copy of B but still to C
        // itself.
        if (it != map.end() && it->first == target) r->retarget(target, it->second);
    }
    // Held until the fixups are done, because a clone that found it false would clear the shared
    // lists.
    cloning_ = nested;

    if (parent) parent->children_.emplace_back(root);
    else scene->roots_.emplace_back(root);
    root->refreshActive(false);
    return root;
}

GameObject* Engine::instantiate(const GameObject& source, GameObject* parent) {
    Scene* scene = parent ? parent->scene_ : (activeScene_ ? activeScene_ : persistentScene());
    GameObject* copy = cloneTree(source, scene, parent);
    // Copies made while a scene is being built are woken later by activate; copies placed under a
    // template stay asleep.
    if (scene->live_ && !copy->isTemplate_) wakeTree(*copy);
    return copy;
}

GameObject* Engine::instantiate(const GameObject& source, GameObject* parent, Vec3 position, Vec3 euler) {
    Scene* scene = parent ? parent->scene_ : (activeScene_ ? activeScene_ : persistentScene());
    GameObject* copy = cloneTree(source, scene, parent);
    // Placed after parenting and before waking, so the world position is resolved under the parent
    // and awake already sees it.
    copy->transform().setPosition(position);
    copy->transform().setEulerAngles(euler);
    if (scene->live_ && !copy->isTemplate_) wakeTree(*copy);
    return copy;
}

void Engine::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    // The flag keeps an object from entering the queue twice.
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(&object);
}

// Works in rounds: objects that an onDestroy call asks to destroy form the next round and are gone
// before this returns.
void Engine::flushDestroys() {
    while (!pendingDestroy_.empty()) {
        // Hold handles: an earlier destroy may have taken a later entry with it.
        std::vector<Ref<GameObject>> batch;
        batch.reserve(pendingDestroy_.size());
        for (GameObject* o : pendingDestroy_) batch.emplace_back(o);
        pendingDestroy_.clear();
        for (auto& r : batch)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
}

// Works in phases: disable calls down the subtree, then onDestroy calls, then unlinking from the
// owner, and freeing last. Callbacks can run arbitrary component code, so the handle is tested
// after each calling phase.
void Engine::destroyNow(GameObject& object) {
    Ref<GameObject> self(object);
    if (object.live_ && object.activeInHierarchy_) {
        // Deactivation calls first, down the subtree.
        object.forEachInSubtree(
            [this](GameObject& o) {
                for (auto& c : o.components_) {
                    scheduler_->stopAll(*c);
                    // enableCalled_ pairs the two calls, so a component that never had onEnable
                    // gets no onDisable.
                    if (c->enableCalled_) callDisable(*c);
                }
            },
            true);
    }
    if (!self) return;
    object.forEachInSubtree(
        [this](GameObject& o) {
            for (auto& c : o.components_) {
                scheduler_->ownerGone(*c);
                // Its place is cleared rather than erased: a scene unloaded before its
                // first frame takes time linear in its components.
                if (c->startQueued_ && c->startSlot_ < pendingStart_.size() &&
                    pendingStart_[c->startSlot_] == c.get())
                    pendingStart_[c->startSlot_] = nullptr;
                c->startQueued_ = false;
                // Components that never awoke, such as those on objects that stayed inactive, get
                // no onDestroy.
                if (c->awoken_) safeCall(c.get(), "onDestroy", [&c] { c->onDestroy(); });
            }
        },
        true);
    if (!self) return;
    if (object.destroyRequested_) std::erase(pendingDestroy_, &object);
    hierarchyDirty_ = true;
    // Takes ownership out of the parent, the scene's roots or its templates, so the tree is
    // already unlinked when its destructors run.
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = object.parent_) {
        auto it = std::find_if(p->children_.begin(), p->children_.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != p->children_.end()) {
            owned = std::move(*it);
            p->children_.erase(it);
        }
    } else if (Scene* s = object.scene_) {
        owned = s->detachRoot(&object);
        if (!owned) {
            auto it = std::find_if(s->templates_.begin(), s->templates_.end(), [&](const auto& t) { return t.get() == &object; });
            if (it != s->templates_.end()) {
                owned = std::move(*it);
                s->templates_.erase(it);
            }
        }
    }
    // Children of the destroyed tree may sit in the pending list too.
    object.forEachInSubtree(
        [this](GameObject& o) {
            // The queue holds plain pointers, so entries for this subtree must leave it before the
            // objects are freed.
            if (o.destroyRequested_) std::erase(pendingDestroy_, &o);
        },
        true);
    owned.reset();
}

// --- finding ----------------------------------------------------------------------------------

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachLive([&](GameObject& o) {
        // The walk has no early exit; the test on found keeps the first match and ignores later
        // ones.
        if (!found && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachLive([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// With duplicate names the first match in scene order wins, starting with the persistent scene.
// The engine's template scene is not in scenes_, so its objects are not found.
GameObject* Engine::findByName(std::string_view name) const {
    GameObject* found = nullptr;
    forEachLive([&](GameObject& o) {
        if (!found && o.name_ == name) found = &o;
    });
    return found;
}

}  // namespace engine
