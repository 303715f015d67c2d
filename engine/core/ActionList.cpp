#include "engine/core/ActionList.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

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

// An operation's argument list for messages: "" for none, "(bool)" for a toggle's.
template <class... Args>
const char* ArgsSuffix() {
    return sizeof...(Args) == 0 ? "" : "(bool)";
}

// The component and operation a call runs: the ones bound at load while that component lives,
// else looked up by name now (an entry written in code, or a bound component since removed,
// where another of the type may stand in), reporting what is missing.
template <class... Args>
Component* Resolve(const ActionCallOf<Args...>& call,
                   const typename ActionCallOf<Args...>::Op*& op) {
    if (Component* c = call.op ? call.bound.Get() : nullptr) {
        op = call.op;
        return c;
    }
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
    op = c->engine().Types().template FindOpOf<Args...>(*c, call.operation);
    if (!op) {
        Log::Error("action skipped: " + call.component + " has no operation " + call.operation +
                   ArgsSuffix<Args...>());
        return nullptr;
    }
    return c;
}

template <class... Args>
void ReportTooDeep(const ActionCallOf<Args...>& first) {
    Log::Error(
        "actions stopped: they run each other more than " + std::to_string(kMaxActionNesting) +
        " deep (" + first.component + "." + first.operation + " on '" +
        (first.target.Get() ? first.target->name : std::string("?")) + "' leads back to itself)");
}

}  // namespace

template <class... Args>
void ActionListOf<Args...>::Invoke(Args... args) const {
    // Copies: an action may change this list (or destroy its owner).
    std::vector<Call> configured = calls;
    auto listeners = _listeners;
    if (!configured.empty() && !cutShort) {
        if (nesting >= kMaxActionNesting) {
            cutShort = true;
            ReportTooDeep(configured.front());
        } else {
            Nested depth;
            for (const Call& entry : configured) {
                if (cutShort)
                    break;
                const typename Call::Op* op = nullptr;
                if (Component* c = Resolve(entry, op))
                    (*op)(*c, args...);
            }
        }
    }
    for (auto& f : listeners)
        f(args...);
}

template class ActionListOf<>;
template class ActionListOf<bool>;

}  // namespace engine
