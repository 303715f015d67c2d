/*
 * Turns an object's active colliders and rigid body into body descriptions, and tells when the
 * bodies made from them have gone stale. Collect sorts the colliders into a solid and a trigger
 * part, and Describe adds the shapes and the pose to what Settings reads from the components.
 * Changed later holds each part that has a body against its built description through Matches,
 * which must follow the same rules as Settings and Describe. Object must be set before any of
 * these three is called.
 */
#include "engine/physics/detail/ObjectBodies.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool SameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    // Exact float comparison suits this: an untouched collider yields the same values again, and
    // the smallest edit has to count as a change.
    return a.kind == b.kind && a.centre == b.centre && a.size == b.size && a.radius == b.radius &&
           a.height == b.height;
}

uint32_t LayerBits(int layer) {
    // A negative layer would turn into a huge unsigned number, so -1 becomes 0; larger values pass
    // through unchanged.
    return layer < 0 ? 0u : static_cast<uint32_t>(layer);
}

}  // namespace

Collider* BodyPart::First() const {
    // Handles whose collider is gone are skipped, so the result can change while the list stays
    // the same; null means no collider is left.
    for (const Handle<Collider>& c : colliders)
        if (c)
            return c.Get();
    return nullptr;
}

ObjectBodies ObjectBodies::Collect(GameObject& object) {
    ObjectBodies bodies;
    bodies.object = &object;
    // A Rigidbody that is switched off leaves the handle empty, and the colliders are then
    // described as if the object had none.
    if (auto* rb = object.GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
        bodies.rigidbody = rb;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->IsActiveAndEnabled())
            continue;
        (c->isTrigger ? bodies.trigger : bodies.solid).colliders.push_back(c);
    }
    return bodies;
}

bool ObjectBodies::SameComponents(const ObjectBodies& other) const {
    return object == other.object && rigidbody == other.rigidbody &&
           solid.colliders == other.solid.colliders && trigger.colliders == other.trigger.colliders;
}

bool ObjectBodies::Empty() const {
    return solid.colliders.empty() && trigger.colliders.empty() && !rigidbody;
}

physics::BodyDesc ObjectBodies::Describe(const BodyPart& part, bool isTrigger) const {
    physics::BodyDesc desc = Settings(part, isTrigger);
    const Transform& t = object->transform();
    const Vec3 scale = t.LossyScale();
    // Shapes go in by collider order, leaving out dead handles; Matches counts in the same way to
    // pair each collider with its shape.
    for (const Handle<Collider>& c : part.colliders)
        if (c)
            desc.shapes.push_back(c->Shape(scale));
    desc.position = t.Position().Glm();
    desc.rotation = t.Rotation().Glm();
    desc.user = reinterpret_cast<uintptr_t>(object);
    return desc;
}

physics::BodyDesc ObjectBodies::Settings(const BodyPart& part, bool isTrigger) const {
    physics::BodyDesc desc;
    // Without a rigid body the motion, mass and damping keep the defaults of BodyDesc.
    const Rigidbody* rb = rigidbody.Get();
    // Triggers of a simulated object ride along with it rather than being simulated.
    if (rb)
        desc.motion =
            rb->isKinematic || isTrigger ? physics::Motion::Kinematic : physics::Motion::Dynamic;
    desc.isTrigger = isTrigger;
    desc.layer = LayerBits(rb ? rb->EffectiveLayer() : object->layer);
    if (rb) {
        desc.mass = rb->mass;
        desc.useGravity = rb->useGravity;
        desc.linearDamping = rb->drag;
        desc.angularDamping = rb->angularDrag;
    }
    if (const Collider* first = part.First()) {
        // A body has one material; the first collider sets it.
        desc.friction = first->friction;
        desc.rollingFriction = first->rollingFriction;
        desc.restitution = first->restitution;
    }
    return desc;
}

bool ObjectBodies::Matches(const BodyPart& part, bool isTrigger) const {
    // Runs for every object every step: compare in place rather than build a new desc.
    const physics::BodyDesc& built = part.built;
    const Rigidbody* rb = rigidbody.Get();
    const physics::Motion motion = !rb                            ? physics::Motion::Static
                                   : rb->isKinematic || isTrigger ? physics::Motion::Kinematic
                                                                  : physics::Motion::Dynamic;
    if (built.motion != motion || built.isTrigger != isTrigger ||
        built.layer != LayerBits(rb ? rb->EffectiveLayer() : object->layer))
        return false;
    if (rb && (built.mass != rb->mass || built.useGravity != rb->useGravity ||
               built.linearDamping != rb->drag || built.angularDamping != rb->angularDrag))
        return false;
    const Collider* first = nullptr;
    // Index of the next built shape; it advances for live colliders only.
    size_t i = 0;
    Vec3 scale;
    for (const Handle<Collider>& handle : part.colliders) {
        const Collider* c = handle.Get();
        if (!c)
            continue;
        if (!first) {
            first = c;
            if (built.friction != c->friction || built.rollingFriction != c->rollingFriction ||
                built.restitution != c->restitution)
                return false;
            // The scale is read once, and only after the cheaper material comparison has passed.
            scale = object->transform().LossyScale();
        }
        // A collider whose isTrigger was flipped belongs in the other part, so this part no longer
        // matches even if its shape is the same.
        if (c->isTrigger != isTrigger || i >= built.shapes.size() ||
            !SameShape(c->Shape(scale), built.shapes[i]))
            return false;
        ++i;
    }
    // Catches colliders that have gone: with three built shapes and one dead handle, i ends at 2
    // and the part counts as changed.
    return i == built.shapes.size();
}

bool ObjectBodies::Changed() const {
    // A part without a body has nothing to compare and never counts as changed.
    return (solid.id && !Matches(solid, false)) || (trigger.id && !Matches(trigger, true));
}

BodyPart* ObjectBodies::PartOf(physics::BodyId id) {
    // The id is tested first because a part without a body holds an empty id, which an empty
    // argument would otherwise match.
    if (id && solid.id == id)
        return &solid;
    if (id && trigger.id == id)
        return &trigger;
    return nullptr;
}

}  // namespace engine
