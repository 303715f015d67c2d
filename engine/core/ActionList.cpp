#include "engine/core/ActionList.h"

#include "engine/core/ComponentRegistry.h"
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
}  // namespace

void ActionList::Invoke() const {
    // Copies: an action may change this list (or destroy its owner).
    auto calls_ = calls;
    auto listeners = _listeners;
    for (const ActionCall& call : calls_) {
        Component* c = Resolve(call);
        if (!c)
            continue;
        const auto* op = ComponentRegistry::Get().FindOp(*c, call.operation);
        if (!op) {
            Log::Error("action skipped: " + call.component + " has no operation " + call.operation);
            continue;
        }
        (*op)(*c);
    }
    for (auto& f : listeners)
        f();
}

void BoolActionList::Invoke(bool value) const {
    auto calls_ = calls;
    auto listeners = _listeners;
    for (const ActionCall& call : calls_) {
        Component* c = Resolve(call);
        if (!c)
            continue;
        const auto* op = ComponentRegistry::Get().FindBoolOp(*c, call.operation);
        if (!op) {
            Log::Error("action skipped: " + call.component + " has no operation " + call.operation +
                       "(bool)");
            continue;
        }
        (*op)(*c, value);
    }
    for (auto& f : listeners)
        f(value);
}

}  // namespace engine
