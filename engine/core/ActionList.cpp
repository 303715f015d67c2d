#include "engine/core/ActionList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Component* Resolve(const ActionCall& call) {
    GameObject* target = call.target.Get();
    if (!target) {
        Log::Warning("action " + call.component + "." + call.operation +
                     " skipped: its target object is gone");
        return nullptr;
    }
    Component* c = target->FindComponentByTypeName(call.component);
    if (!c) {
        Log::Error("action skipped: '" + target->name + "' has no " + call.component);
        return nullptr;
    }
    return c;
}

// Runs each configured call (taken by value: an action may change the list) through the
// operation `find` looks up for it; `suffix` names the operation's argument when it is missing.
template <class Find, class Call>
void InvokeCalls(std::vector<ActionCall> calls, Find find, Call call, const char* suffix) {
    for (const ActionCall& entry : calls) {
        Component* c = Resolve(entry);
        if (!c)
            continue;
        const auto* op = find(*c, entry.operation);
        if (!op) {
            Log::Error("action skipped: " + entry.component + " has no operation " +
                       entry.operation + suffix);
            continue;
        }
        call(*op, *c);
    }
}
}  // namespace

void ActionList::Invoke() const {
    // Copies: an action may change this list (or destroy its owner).
    auto listeners = _listeners;
    InvokeCalls(
        calls,
        [](const Component& c, const std::string& op) { return c.engine().Types().FindOp(c, op); },
        [](const auto& op, Component& c) { op(c); }, "");
    for (auto& f : listeners)
        f();
}

void BoolActionList::Invoke(bool value) const {
    auto listeners = _listeners;
    InvokeCalls(
        calls,
        [](const Component& c, const std::string& op) {
            return c.engine().Types().FindBoolOp(c, op);
        },
        [value](const auto& op, Component& c) { op(c, value); }, "(bool)");
    for (auto& f : listeners)
        f(value);
}

}  // namespace engine
