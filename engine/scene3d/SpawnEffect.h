#pragma once
// Drops a copy of an effect template where its object stands, in the scene root, and removes
// the copy `lifetime` seconds later. The copy lives on its own: the object that asked may be
// destroyed in the same frame (a collected pickup), and its effect still plays out.
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class SpawnEffect : public Component {
    ENGINE_COMPONENT(SpawnEffect)
public:
    TemplateRef effect;
    float lifetime = 1;  // seconds of scaled time

    void Describe(FieldVisitor& v) override {
        v("effect", effect);
        v("lifetime", lifetime, RangeAbove(0, 60, "seconds"));
    }

    void Spawn();
};

}  // namespace engine
