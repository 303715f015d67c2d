#pragma once
// Puts a template's clone under a parent of the scene when the scene begins: a piece of the
// screen (a panel, a button, a lesson) kept in a file of its own rather than in the scene.
#include "engine/core/Core.h"

namespace game {

class TemplateMount : public engine::Component {
    ENGINE_COMPONENT(TemplateMount)
public:
    void Describe(engine::FieldVisitor& v) override {
        v("_prefab", _prefab);
        v("_parent", _parent);
    }
    void Validate(engine::Validation& check) const override {
        check.Require(!_prefab.path.empty(), "_prefab", "a template");
    }
    // In Awake, so the clone's own Start comes in the scene's first frame like everyone's.
    void Awake() override;

private:
    engine::TemplateRef _prefab;
    engine::Handle<engine::Transform> _parent;
};

}  // namespace game
