#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the hierarchy itself. World values are derived on demand from the parent chain.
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
    virtual void SetLocalPosition(Vec3 p) { _localPosition = p; }
    void SetLocalRotation(Quat q) { _localRotation = q.Normalized(); }
    void SetLocalScale(Vec3 s) { _localScale = s; }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    // Product of the local scales up the chain (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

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

protected:
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();

private:
    friend class Scene;
    friend class GameObject;
    void DetachFromParent();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
