/*
 * Gathers one object's enabled colliders and Rigidbody into a solid and a trigger part, and
 * describes each part as a body. The physics module calls Collect, then builds from Describe and
 * keeps that description with the part. Changed describes the built parts again and compares the
 * two, so a rebuild happens only on a real difference.
 */
#include "engine/physics/ObjectBodies.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool SameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    // Compared exactly, so even the smallest change of a field or scale counts as a new shape.
    return a.kind == b.kind && a.centre == b.centre && a.size == b.size && a.radius == b.radius &&
           a.height == b.height;
}

// Everything but the pose, which moves every step without needing a new body.
bool SameBody(const physics::BodyDesc& a, const physics::BodyDesc& b) {
    if (a.motion != b.motion || a.mass != b.mass || a.useGravity != b.useGravity ||
        a.linearDamping != b.linearDamping || a.angularDamping != b.angularDamping ||
        a.friction != b.friction || a.rollingFriction != b.rollingFriction ||
        a.restitution != b.restitution || a.isTrigger != b.isTrigger || a.layer != b.layer ||
        a.shapes.size() != b.shapes.size())
        return false;
    // The counts are equal by now, so one index serves both lists; the same shapes in another
    // order count as a change.
    for (size_t i = 0; i < a.shapes.size(); ++i)
        if (!SameShape(a.shapes[i], b.shapes[i]))
            return false;
    return true;
}

uint32_t LayerBits(int layer) {
    // Layer 3 stays 3; a negative layer becomes 0, where a bare cast would turn -1 into
    // 4294967295.
    return layer < 0 ? 0u : static_cast<uint32_t>(layer);
}

}  // namespace

Collider* BodyPart::First() const {
    for (const Handle<Collider>& c : colliders)
        if (c)
            return c.Get();
    return nullptr;
}

ObjectBodies ObjectBodies::Collect(GameObject& object) {
    ObjectBodies bodies;
    bodies.object = &object;
    if (auto* rb = object.GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
        bodies.rigidbody = rb;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!c->IsActiveAndEnabled())
            continue;
        (c->isTrigger ? bodies.trigger : bodies.solid).colliders.push_back(c);
    }
    return bodies;
}

bool ObjectBodies::Empty() const {
    // A Rigidbody without colliders still counts: the module keeps an entry for it, though neither
    // part gets a body.
    return solid.colliders.empty() && trigger.colliders.empty() && !rigidbody;
}

physics::BodyDesc ObjectBodies::Describe(const BodyPart& part, bool isTrigger) const {
    physics::BodyDesc desc;
    const Transform& t = object->transform();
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
    const Vec3 scale = t.LossyScale();
    // A collider gone since Collect is skipped, which shortens the list and so shows up in Changed
    // as a different shape count.
    for (const Handle<Collider>& c : part.colliders)
        if (c)
            desc.shapes.push_back(c->Shape(scale));
    desc.position = t.Position().Glm();
    desc.rotation = t.Rotation().Glm();
    // Trigger delivery reads this back from the body to look up the object's entry.
    desc.user = reinterpret_cast<uintptr_t>(object);
    return desc;
}

bool ObjectBodies::Changed() const {
    if (solid.id && !SameBody(Describe(solid, false), solid.built))
        return true;
    if (trigger.id && !SameBody(Describe(trigger, true), trigger.built))
        return true;
    // Catches a collider whose isTrigger was flipped since Collect. The comparisons above miss it,
    // as Describe takes the role from its argument and not from the collider.
    for (const BodyPart* part : {&solid, &trigger})
        for (const Handle<Collider>& c : part->colliders)
            if (c && c->isTrigger != (part == &trigger))
                return true;
    return false;
}

BodyPart* ObjectBodies::PartOf(physics::BodyId id) {
    // A part without a body has a none id too, so a none id would match it if not ruled out first.
    if (id && solid.id == id)
        return &solid;
    if (id && trigger.id == id)
        return &trigger;
    return nullptr;
}

}  // namespace engine
