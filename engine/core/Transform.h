#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the hierarchy itself. World values are derived from the parent chain once and cached: a
// change to this transform's local values or to any parent's marks it and its subtree stale.
// The matrix, position, rotation and scale are each brought up to date only when read, as
// each reader wants only some of them (drawing the matrix, physics position and rotation).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    virtual void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        MarkStale();
    }
    void SetLocalRotation(Quat q) {
        _localRotation = q.Normalized();
        MarkStale();
    }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        MarkStale();
    }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const { return Fresh(kPosition).position; }
    Quat Rotation() const { return Fresh(kRotation).rotation; }
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    // Product of the local scales up the chain (exact without rotated non-uniform parents).
    Vec3 LossyScale() const { return Fresh(kScale).scale; }
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    // Whether this is a RectTransform (asked every drawn frame, where a dynamic_cast costs).
    virtual bool IsRect() const { return false; }

    glm::mat4 LocalMatrix() const;
    const glm::mat4& LocalToWorld() const { return Fresh(kMatrix).matrix; }
    const glm::mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    // Changes whenever the world values may have changed (this transform or a parent was
    // moved, turned, scaled or re-parented), so a reader can tell it has seen them already.
    uint32_t WorldVersion() const { return _worldVersion; }

    Transform* Parent() const { return _parent; }
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    // A parent that would make a cycle is refused (returns false).
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& Children() const { return _children; }
    // Direct child by name, or null.
    Transform* Find(const std::string& name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    // First among its siblings: drawn before them on a canvas, so beneath them.
    void SetAsFirstSibling();
    // Last among its siblings: drawn after them, over them.
    void SetAsLastSibling();

protected:
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();

private:
    friend class Scene;
    friend class GameObject;
    // The world values, each computed exactly as the parent chain would give it.
    struct WorldPose {
        glm::mat4 matrix{1};
        glm::mat4 inverse{1};
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::One();
        unsigned char stale = 0xFF;  // WorldPart bits of the values not yet recomputed
    };
    // A part is computed from the same part of the parent (the position from its matrix).
    enum WorldPart : unsigned char {
        kMatrix = 1,
        kPosition = 2,
        kRotation = 4,
        kScale = 8,
        kInverse = 16,
        kAllParts = kMatrix | kPosition | kRotation | kScale | kInverse,
    };
    const WorldPose& Fresh(WorldPart part) const {
        if (_world.stale & part)
            Refresh(part);
        return _world;
    }
    void Refresh(WorldPart part) const;
    // A part stale here is stale in the whole subtree, so marking stops at a transform whose
    // parts all are.
    void MarkStale();
    void SetParentLink(Transform* parent);
    void DetachFromParent();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable WorldPose _world;
    uint32_t _worldVersion = 0;
};

}  // namespace engine
