#include "engine/core/ActionList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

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

// Scene data can make actions run operations that run actions again (a button whose click
// clicks itself, two toggles switching each other): without a bound that recursion ends only
// when the stack does. Past this depth the whole chain of actions stops, reported once.
// The depth is the main thread's call stack's, not an engine's, so it is counted process-wide.
constexpr int kMaxActionNesting = 16;
int nesting = 0;
bool cutShort = false;  // the chain now running went too deep: every call in it is skipped

struct Nested {
    Nested() { ++nesting; }
    ~Nested() {
        if (--nesting == 0)
            cutShort = false;
    }
};

// Runs each configured call (taken by value: an action may change the list) through the
// operation `find` looks up for it; `suffix` names the operation's argument when it is missing.
template <class Find, class Call>
void InvokeCalls(std::vector<ActionCall> calls, Find find, Call call, const char* suffix) {
    if (calls.empty() || cutShort)
        return;
    if (nesting >= kMaxActionNesting) {
        cutShort = true;
        const ActionCall& first = calls.front();
        Log::Error("actions stopped: they run each other more than " +
                   std::to_string(kMaxActionNesting) + " deep (" + first.component + "." +
                   first.operation + " on '" +
                   (first.target.Get() ? first.target->name : std::string("?")) +
                   "' leads back to itself)");
        return;
    }
    Nested depth;
    for (const ActionCall& entry : calls) {
        if (cutShort)
            return;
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
