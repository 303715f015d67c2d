#pragma once
// What one scene object puts into the physics world: a body of its solid colliders (with its
// Rigidbody, if it has one) and a body of its trigger colliders. Kept by PhysicsModule.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/detail/BodyDesc.h"
#include "engine/physics/detail/Pose.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct BodyPart {
    physics::BodyId id;
    physics::BodyDesc built;  // what the body was made from (its pose is not kept up to date)
    std::vector<Handle<Collider>> colliders;

    // The collider that stands for the body in trigger reports.
    Collider* First() const;
};

struct ObjectBodies {
    // Listed only while it lives: every way an object or component leaves the world reaches
    // PhysicsModule, which drops the entry at once.
    GameObject* object = nullptr;
    Handle<Rigidbody> rigidbody;  // empty for colliders that only follow their transform
    BodyPart solid;
    BodyPart trigger;

    // The object's colliders and Rigidbody that are switched on, not yet in the world.
    static ObjectBodies Collect(GameObject& object);
    bool Empty() const;
    // The same rigid body and colliders in each part, in the same order.
    bool SameComponents(const ObjectBodies& other) const;

    // A body for the components' current values and the transform's current pose.
    physics::BodyDesc Describe(const BodyPart& part, bool trigger) const;
    // Whether a field, scale or layer changed since the bodies were built.
    bool Changed() const;
    bool Matches(const BodyPart& part, bool trigger) const;
    physics::BodyDesc Settings(const BodyPart& part, bool trigger) const;
    BodyPart* PartOf(physics::BodyId id);
};

// What a step reads of each object to find what was moved or changed, kept apart from the rest
// of its entry (one per entry, at the same index) so that a step over many objects that nothing
// touches reads little of each.
struct EntryWatch {
    // Read by every step (first, so that a step over many objects reads one line of each):
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    // What the bodies were built from besides the components' fields (which tell the module
    // themselves, see BodyField): the object's layer and the scale, as the transform's own
    // and its parent's. The parent's version is the one its scale was last read at.
    const Transform* scaleParent = nullptr;
    Vec3 localScale;
    int layer = 0;
    uint32_t scaleParentVersion = 0;
    // The transform's world version when its pose was last pushed to the bodies.
    uint32_t pushedVersion = 0;
    // A field of the object's collider or rigid body was set since the last step.
    bool dirty = false;
    bool pushed = false;
    // The dynamic body written back after each step, if any, and whether a trigger body rides
    // along with it (and must be pushed after it).
    bool ridingTrigger = false;
    // The last write-back in the transform's own terms (below). The write leaves the transform
    // to work out its world pose when someone asks; while these still hold, nothing has moved
    // it since, and the body is where the transform is.
    bool written = false;
    physics::BodyId writeBack;

    // The body's pose as last read for the write-back: one that has not moved is not written.
    bool poseRead = false;
    physics::Pose readPose;
    // The pose last written back from a dynamic body, to notice code that moved it since.
    Vec3 writtenPosition;
    Quat writtenRotation;

    Vec3 parentScale;
    Vec3 writtenLocalPosition;
    Quat writtenLocalRotation;
    const Transform* writtenParent = nullptr;
    uint32_t writtenParentVersion = 0;
};

}  // namespace engine
