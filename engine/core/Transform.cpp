/*
 * Setters store local values and mark the subtree stale, and no world value is computed at that
 * point. A read goes through Fresh, which calls Refresh for the one part asked for and so climbs
 * the parents only as far as stale parts reach. World setters turn their argument into the
 * parent's space and store it as a local value. Re-parenting edits the parent's child list and the
 * parent link together, then marks the moved subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::Refresh(WorldPart part) const {
    WorldPose& w = _world;
    switch (part) {
        case kMatrix:
            // Parent on the left: a point goes through the local matrix first, then the parent's.
            w.matrix = _parent ? _parent->Fresh(kMatrix).matrix * LocalMatrix() : LocalMatrix();
            // The inverse follows the matrix.
            w.stale |= kInverse;
            break;
        case kPosition:
            // Taken from the parent's matrix, so reading a position does not build this
            // transform's own matrix.
            w.position = _parent ? Vec3(glm::vec3(_parent->Fresh(kMatrix).matrix *
                                                  glm::vec4(_localPosition.Glm(), 1)))
                                 : _localPosition;
            break;
        case kRotation:
            // Normalized at each level so rounding does not build up down a deep chain.
            w.rotation = _parent
                             ? (_parent->Fresh(kRotation).rotation * _localRotation).Normalized()
                             : _localRotation;
            break;
        case kScale:
            w.scale =
                _parent ? engine::Scale(_parent->Fresh(kScale).scale, _localScale) : _localScale;
            break;
        default:
            // Only kInverse lands here. Fresh(kMatrix) may set the kInverse bit again, so the bit
            // is cleared after the switch, not before.
            w.inverse = glm::inverse(Fresh(kMatrix).matrix);
            break;
    }
    w.stale &= static_cast<unsigned char>(~part);
}

void Transform::MarkStale() {
    // Stopping here is sound because a child can have a fresh part only after reading one from
    // this transform. Two moves with no world read between them therefore raise the version once.
    if ((_world.stale & kAllParts) == kAllParts)
        return;
    _world.stale = kAllParts;
    ++_worldVersion;
    for (Transform* c : _children)
        c->MarkStale();
}

void Transform::SetParentLink(Transform* parent) {
    _parent = parent;
    // Needed even when nothing moved locally: a fresh child under a wholly stale parent would be
    // missed by later marking.
    MarkStale();
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    // The same local values as SetPosition then SetRotation, the subtree marked once: physics
    // writes every moving body back this way each step.
    if (_parent) {
        p = _parent->InverseTransformPoint(p);
        q = _parent->Rotation().Inverse() * q;
    }
    _localPosition = p;
    _localRotation = q.Normalized();
    MarkStale();
}

glm::mat4 Transform::LocalMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1), _localPosition.Glm());
    m *= glm::mat4_cast(_localRotation.Glm());
    return glm::scale(m, _localScale.Glm());
}

const glm::mat4& Transform::WorldToLocal() const {
    return Fresh(kInverse).inverse;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(glm::vec3(LocalToWorld() * glm::vec4(local.Glm(), 1)));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::vec3(WorldToLocal() * glm::vec4(world.Glm(), 1)));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return true;
    // Only an object with children can be made a child of its own descendant; checking that
    // first keeps building a deep hierarchy top-down linear.
    if (parent && (parent == this || (!_children.empty() && parent->IsChildOf(*this)))) {
        Log::Error("'" + gameObject().name + "' cannot become a child of its own descendant '" +
                   parent->gameObject().name + "'");
        return false;
    }
    // Read before detaching, which marks these values stale and drops the parent they derive from.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    SetParentLink(parent);
    if (parent)
        parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // A parent scale of about zero divides by 1 instead, avoiding infinities. Otherwise world
        // scale 2 under parent scale 4 gives local 0.5.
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
    // From the back: children are usually removed newest first (a scene deleting its objects).
    auto& siblings = _parent->_children;
    // A reverse iterator's base is one past its element, hence the next() before erasing.
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend())
        siblings.erase(std::next(it).base());
    SetParentLink(nullptr);
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : _children)
        if (c->gameObject().name == name)
            return c;
    return nullptr;
}

void Transform::SetAsFirstSibling() {
    if (!_parent)
        return;
    auto& s = _parent->_children;
    auto it = std::find(s.begin(), s.end(), this);
    // The others keep their order: moving C in [A, B, C] gives [C, A, B].
    if (it != s.end())
        std::rotate(s.begin(), it, std::next(it));
}

void Transform::SetAsLastSibling() {
    if (!_parent)
        return;
    auto& s = _parent->_children;
    auto it = std::find(s.begin(), s.end(), this);
    if (it != s.end())
        std::rotate(it, std::next(it), s.end());
}

int Transform::SiblingIndex() const {
    if (!_parent)
        return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
