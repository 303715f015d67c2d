#pragma once
// Action lists configured in scene data: each entry names a target object, a component type on
// it and an operation registered for that type, taking the list's arguments (none for a click,
// the new value for a toggle). The loader checks both names and binds the entry to that
// component and operation, so running a list looks nothing up. Code may add plain callbacks,
// and entries of names only (bound on each run, as a scene file's would be at load).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Component;

template <class... Args>
struct ActionCallOf {
    using Op = std::function<void(Component&, Args...)>;

    ActionCallOf() = default;
    ActionCallOf(Handle<GameObject> target, std::string component, std::string operation)
        : target(target), component(std::move(component)), operation(std::move(operation)) {}

    Handle<GameObject> target;
    std::string component;
    std::string operation;
    // Set at load: the component of `target` named by `component`, and its operation (owned by
    // the engine's component registry, which outlives every scene).
    Handle<Component> bound;
    const Op* op = nullptr;

    // Same names and target: what a scene file says, whether bound or not.
    bool operator==(const ActionCallOf& o) const {
        return target == o.target && component == o.component && operation == o.operation;
    }
};

template <class... Args>
class ActionListOf {
public:
    using Call = ActionCallOf<Args...>;
    std::vector<Call> calls;

    // Runs the configured calls in order, then the ones added in code. A call whose target is
    // gone, or whose component or operation is missing, is reported and skipped.
    void Invoke(Args... args) const;
    void AddListener(std::function<void(Args...)> f) { _listeners.push_back(std::move(f)); }
    bool Empty() const { return calls.empty() && _listeners.empty(); }
    bool operator==(const ActionListOf& o) const { return calls == o.calls; }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

using ActionCall = ActionCallOf<>;
using ActionList = ActionListOf<>;
// The value-changed actions of a toggle.
using BoolActionList = ActionListOf<bool>;

extern template class ActionListOf<>;
extern template class ActionListOf<bool>;

}  // namespace engine
