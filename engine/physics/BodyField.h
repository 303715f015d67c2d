#pragma once
// A field of a collider or rigid body that its body is built from. It reads as the plain value;
// assigning it tells the physics module, which compares that object's bodies with what they
// were built from before the next step and rebuilds them if they differ. So a step checks only
// the objects whose fields were set, not every object.
//
// Writes that go through a component's Describe (the scene loader, SetField, the tuning panels)
// bypass the assignment: Describe itself tells the module, as the visitor may set any field.
#include "engine/core/Component.h"

namespace engine {

// Tells the physics module of the component's engine that a field of `owner` may have changed.
// Nothing happens while the component's object has no bodies.
void BodyFieldAssigned(Component& owner);

template <class T>
class BodyField {
public:
    BodyField(Component* owner, T value) : _owner(owner), _value(value) {}
    BodyField(const BodyField&) = delete;

    BodyField& operator=(const T& value) {
        _value = value;
        BodyFieldAssigned(*_owner);
        return *this;
    }
    BodyField& operator=(const BodyField& other) { return *this = other._value; }

    operator const T&() const { return _value; }
    const T& Get() const { return _value; }
    // The value itself, for Describe's field visitor.
    T& Ref() { return _value; }

private:
    Component* _owner;
    T _value;
};

}  // namespace engine
