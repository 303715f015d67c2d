#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
engine::Registrar<Transform> registrar;
}

Vec3 Transform::Position() const {
    if (!_parent)
        return _localPosition;
    return _parent->TransformPoint(_localPosition);
}

Quat Transform::Rotation() const {
    if (!_parent)
        return _localRotation;
    return (_parent->Rotation() * _localRotation).Normalized();
}

Vec3 Transform::LossyScale() const {
    if (!_parent)
        return _localScale;
    return engine::Scale(_parent->LossyScale(), _localScale);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), _localPosition.Glm());
    m *= glm::mat4_cast(_localRotation.Glm());
    return glm::scale(m, _localScale.Glm());
}

glm::mat4 Transform::LocalToWorld() const {
    if (!_parent)
        return LocalMatrix();
    return _parent->LocalToWorld() * LocalMatrix();
}

glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(glm::vec3(LocalToWorld() * glm::vec4(local.Glm(), 1)));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::vec3(WorldToLocal() * glm::vec4(world.Glm(), 1)));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return true;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("'" + gameObject().name + "' cannot become a child of its own descendant '" +
                   parent->gameObject().name + "'");
        return false;
    }
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
        SetLocalScale(
            {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)});
    }
    gameObject().RefreshActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
    return true;
}

void Transform::DetachFromParent() {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : _children)
        if (c->gameObject().name == name)
            return c;
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!_parent)
        return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
