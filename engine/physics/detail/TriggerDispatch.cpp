/*
 * Walks a step's entries in order and calls OnTriggerEnter on the components of both objects, the
 * trigger's side first. Whether an entry still holds is looked up afresh around every handler,
 * because a handler can destroy what the entry names. An exception from one handler is reported
 * and does not stop the others.
 */
#include "engine/physics/detail/TriggerDispatch.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

void TriggerDispatch::Deliver(const std::vector<physics::TriggerEnter>& enters) const {
    for (const physics::TriggerEnter& enter : enters)
        if (Alive(enter))
            DeliverOne(enter);
}

void TriggerDispatch::DeliverOne(const physics::TriggerEnter& enter) const {
    // Deliver has just found this entry alive, so both lookups give a collider to dereference.
    const TriggerSide trigger = _lookup(enter.trigger);
    const TriggerSide other = _lookup(enter.other);
    Handle<Collider> otherCollider = other.collider;
    if (!Tell(*trigger.collider, *other.collider, enter))
        return;
    // Another trigger hears of this meeting through its own entry.
    if (!other.isTriggerBody && otherCollider)
        Tell(*otherCollider, *_lookup(enter.trigger).collider, enter);
}

bool TriggerDispatch::Alive(const physics::TriggerEnter& enter) const {
    if (!_world.IsValid(enter.trigger) || !_world.IsValid(enter.other))
        return false;
    const Collider* a = _lookup(enter.trigger).collider;
    const Collider* b = _lookup(enter.other).collider;
    return a && b && a->IsActiveAndEnabled() && b->IsActiveAndEnabled();
}

bool TriggerDispatch::Tell(Collider& receiverSide, Collider& other,
                           const physics::TriggerEnter& enter) const {
    // Handlers may add components; those hear of the next entry, not this one.
    std::vector<Handle<Component>> receivers;
    // Handles, not pointers: a handler may destroy a component further down the list, whose handle
    // then gives null and is skipped.
    for (const auto& c : receiverSide.gameObject().Components())
        receivers.emplace_back(c.get());
    Handle<Collider> otherHandle = &other;
    for (const Handle<Component>& receiver : receivers) {
        if (!Alive(enter))
            return false;
        Component* c = receiver.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        try {
            c->OnTriggerEnter(*otherHandle);
        } catch (...) {
            Engine::ReportException(std::string(c->TypeName()) + ".OnTriggerEnter on '" +
                                    c->gameObject().name + "'");
        }
    }
    // The last handler may have ended the entry too, and DeliverOne dereferences a fresh lookup on
    // the strength of this answer.
    return Alive(enter);
}

}  // namespace engine
