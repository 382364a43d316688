/*
 * Builds and rearranges the object tree and keeps each object's cached active flag in step with
 * its ancestors. Creating a child, moving an object and switching it on or off all end in
 * refreshActive, which recomputes the flag down the subtree and, on live objects, makes the wake,
 * enable and disable calls. Changes to the tree's shape also mark the engine's frame lists for
 * rebuilding.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
int32_t nextInstanceId = 1;
}  // namespace

GameObject::GameObject(std::string name, Scene* scene, bool isTemplate)
    : name_(std::move(name)), instanceId_(nextInstanceId++), isTemplate_(isTemplate),
      slot_(detail::ObjectTable::acquire(this)), scene_(scene) {
    // No parent is linked yet, so this is the value for a root; createChild recomputes it once the
    // link is set.
    activeInHierarchy_ = !isTemplate_;
}

GameObject::~GameObject() {
    // Children and components go first, so that handles to this object stay valid while
    // their destructors run.
    children_.clear();
    components_.clear();
    detail::ObjectTable::release(slot_);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    // For "A/B" the first pass looks up "A" and leaves "B"; the second finds no slash, takes all
    // of "B" and leaves nothing. An empty path gives this object itself.
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        at = at->findChild(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject& GameObject::createChild(std::string name) {
    auto* c = new GameObject(std::move(name), scene_, isTemplate_);
    c->parent_ = this;
    c->live_ = live_;
    if (children_.empty()) children_.reserve(4);
    children_.emplace_back(c);
    c->refreshActive(false);
    if (live_ && scene_) scene_->engine().markHierarchyDirty();
    return *c;
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == this; });
        // Ownership moves out before the erase, which would otherwise destroy this object.
        self = std::move(*it);
        sib.erase(it);
    } else if (scene_) {
        self = isTemplate_ ? nullptr : scene_->detachRoot(this);
    }
    // A template root is never detached, so it arrives here with nothing held and stays where it
    // was.
    if (!self) return;
    parent_ = parent;
    if (parent) {
        if (parent->scene_ != scene_ || parent->isTemplate_ != isTemplate_)
            setSceneRecursive(parent->scene_, parent->isTemplate_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->attachRoot(std::move(self));
    }
    transform_.markDirty();
    refreshActive(live_);
    if (scene_) scene_->engine().markHierarchyDirty();
}

void GameObject::setSceneRecursive(Scene* scene, bool isTemplate) {
    scene_ = scene;
    isTemplate_ = isTemplate;
    for (auto& c : children_) c->setSceneRecursive(scene, isTemplate);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The enable calls tell the engine whether its frame lists need building again.
    refreshActive(live_);
}

void GameObject::refreshActive(bool notify) {
    bool now = activeSelf_ && !isTemplate_ && (parent_ ? parent_->activeInHierarchy_ : true);
    bool changed = now != activeInHierarchy_;
    // Stored before the callbacks run, and before the children, which read it as their parent's
    // state.
    activeInHierarchy_ = now;
    if (changed && notify && live_) {
        Engine& e = scene_->engine();
        // Callbacks may add components and so move the vector's storage; an index survives that,
        // an iterator would not.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                if (!c.awoken_) e.callAwake(c);
                // Tested again because awake may have deactivated this object or already led to
                // the enable call.
                if (activeInHierarchy_ && c.enabled_ && !c.enableCalled_) e.callEnable(c);
            } else {
                e.scheduler().stopAll(c);
                if (c.enableCalled_) e.callDisable(c);
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(notify);
}

void GameObject::addComponentImpl(Component* c) {
    c->owner_ = this;
    // Most objects carry a few components: room for four at once, not growth by doubling.
    if (components_.empty()) components_.reserve(4);
    components_.emplace_back(c);
    // On a live but inactive object, awake waits until refreshActive first finds it active.
    if (!live_ || !activeInHierarchy_) return;
    Engine& e = scene_->engine();
    e.callAwake(*c);
    if (activeInHierarchy_ && c->enabled_ && !c->enableCalled_) e.callEnable(*c);
}

}  // namespace engine
