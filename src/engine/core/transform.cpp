/*
 * Keeps local placement and derives world values from it through the parent chain. The setters end
 * in markDirty, which invalidates the whole subtree, and the matrix is rebuilt only when next
 * read. World setters convert into the parent's space and then go through the local ones.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    dirty_ = true;
    // Counted even when already dirty, since those comparing versions must see each change,
    // whether or not the matrix was read in between.
    ++version_;
    if (watchers_) ++watchedChanges_;
    for (size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalEulerAngles(Vec3 d) {
    localEuler_ = d;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

void Transform::refreshWorld() const {
    Transform* p = parent();
    if (p && localEuler_ == Vec3{} && localScale_ == Vec3{1, 1, 1}) {
        // Only shifted from its parent (most children): the parent's matrix, moved.
        const Affine& pw = p->worldMatrix();
        // With a parent at x = 10 scaled by 2, a local x of 3 lands at 16.
        world_.t = pw.apply(localPosition_);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) world_.m[i][j] = pw.m[i][j];
    } else {
        Affine local = Affine::trs(localPosition_, localEuler_, localScale_);
        world_ = p ? p->worldMatrix() * local : local;
    }
    dirty_ = false;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->worldMatrix().inverse().apply(world) : world);
}

float Transform::rotationZ() const {
    float z = localEuler_.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->localEuler_.z;
    return z;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (Transform* p = parent(); p; p = p->parent()) e = e + p->localEuler_;
    return e;
}

void Transform::setEulerAngles(Vec3 degrees) {
    Vec3 parentTurn;
    if (Transform* p = parent()) parentTurn = p->eulerAngles();
    // A world turn of 90 under a parent turned 30 is stored as 60.
    setLocalEulerAngles(degrees - parentTurn);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplied axis by axis, without regard to any rotation between the levels.
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

void Transform::copyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localEuler_ = o.localEuler_;
    localScale_ = o.localScale_;
    markDirty();
}

}  // namespace engine
