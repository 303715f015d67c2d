#pragma once
// Templates for the track tests: template objects live in the engine's template store, where
// they never wake, exactly as loaded templates do.
#include <string>

#include "engine/core/Core.h"
#include "support/World.h"

namespace targets_test {

inline engine::GameObject* MakeTemplate(testing_support::World& w, const std::string& name) {
    return w.engine.templates().CreateObject(name);
}

inline engine::TemplateRef RefTo(engine::GameObject* root) {
    return engine::TemplateRef{root->name, root};
}

// Names of the direct children of t, in order.
inline std::vector<std::string> ChildNames(const engine::Transform& t) {
    std::vector<std::string> names;
    for (engine::Transform* c : t.Children())
        names.push_back(c->gameObject().name);
    return names;
}

}  // namespace targets_test
