#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

/// The placement of one object. Owned by its GameObject; reach it through
/// `GameObject::transform()`. Rotation is Euler degrees; z is the in-plane turn (positive turns
/// counter-clockwise).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or null for a root.
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    /// World position (the local position through every ancestor).
    Vec3 position() const { return worldMatrix().t; }
    void setPosition(Vec3 world);
    /// World in-plane turn in degrees (sum of the z turns up the chain).
    float rotationZ() const;
    /// Sets the world Euler angles (parents' turns are taken off; exact for turns about z).
    void setEulerAngles(Vec3 degrees);
    Vec3 eulerAngles() const;
    /// Turns by `degrees` about the object's own z axis.
    void rotateZ(float degrees) {
        auto e = localEuler_;
        e.z += degrees;
        setLocalEulerAngles(e);
    }
    /// World scale along x and y (product of the chain's local scales).
    Vec3 lossyScale() const;

    /// Local-to-world matrix, cached until this transform or an ancestor changes.
    const Affine& worldMatrix() const {
        if (dirty_) refreshWorld();  // out of line: most calls find the cache current
        return world_;
    }
    /// Grows whenever this transform or an ancestor changes (the physics bridge syncs on it).
    uint32_t version() const { return version_; }
    /// Changes to transforms that something watches (the physics bridge watches every collider's,
    /// so a step in which none of them moved can skip looking at each one). Only grows.
    static uint32_t watchedChanges() { return watchedChanges_; }
    /// Starts (+1) or stops (-1) watching this transform.
    void watch(int delta) const { watchers_ = static_cast<uint16_t>(watchers_ + delta); }
    bool watched() const { return watchers_ != 0; }
    /// Copies the local values of another transform (used by copies of objects).
    void copyLocalFrom(const Transform& o);

private:
    friend class GameObject;
    void markDirty();
    void refreshWorld() const;

    GameObject* owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
    mutable uint16_t watchers_ = 0;  // bookkeeping of the watchers, not a change
    static inline uint32_t watchedChanges_ = 0;
};

}  // namespace engine
