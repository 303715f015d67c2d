#pragma once
// Action lists configured in scene data: each entry names a target object, a component type on
// it and an operation registered for that type. Code may add plain callbacks as well.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;

struct ActionCall {
    Handle<GameObject> target;
    std::string component;
    std::string operation;
    bool operator==(const ActionCall& o) const {
        return target == o.target && component == o.component && operation == o.operation;
    }
};

class ActionList {
public:
    std::vector<ActionCall> calls;

    // Runs the configured calls in order, then the ones added in code. A call whose target is
    // gone, or whose component or operation is missing, is reported and skipped.
    void Invoke() const;
    void AddListener(std::function<void()> f) { _listeners.push_back(std::move(f)); }
    bool Empty() const { return calls.empty() && _listeners.empty(); }
    bool operator==(const ActionList& o) const { return calls == o.calls; }

private:
    std::vector<std::function<void()>> _listeners;
};

// The same with one bool argument (a toggle's value-changed actions).
class BoolActionList {
public:
    std::vector<ActionCall> calls;

    void Invoke(bool value) const;
    void AddListener(std::function<void(bool)> f) { _listeners.push_back(std::move(f)); }
    bool operator==(const BoolActionList& o) const { return calls == o.calls; }

private:
    std::vector<std::function<void(bool)>> _listeners;
};

}  // namespace engine
