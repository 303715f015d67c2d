#pragma once
// A multicast event. Raising calls the handlers synchronously in the order they were added, on
// the list as it stood when the raise began: a handler added during a raise is not called in it,
// one removed during a raise still is. Removal compares receiver and operation, so a member
// function bound to a receiver is removed by presenting the same pair again. A handler whose
// receiver (a component or object) has been destroyed is skipped from the moment of the
// destruction (Destroy or RemoveComponent, not the end of the frame, also within a raise in
// progress), and dropped from the list at its next change or after a raise that met it, so a
// long-lived event does not keep walking the receivers of objects long gone.
//
// The list is shared with raises in progress and copied only when it changes during one, so
// a raise allocates nothing.
//
//     GAME_EVENT(Hammer, OnHammerHitForceEvent, float);    // a field of class Hammer
//     hammer.OnHammerHitForceEvent.Add(this, &Logger::OnForce);
//     OnHammerHitForceEvent.Raise(0.5f);
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/EventTrace.h"

namespace game {

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const char* owner, const char* name) : _owner(owner), _name(name) {}
    ~Signal() { Release(_list); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    template <class R>
    void Add(R* receiver, void (R::*method)(Args...)) {
        Slot s;
        s.receiver = receiver;
        SetReceiverHandle(s, receiver);
        static_assert(sizeof(method) <= sizeof(s.method));
        std::memcpy(s.method, &method, sizeof(method));
        s.call = &CallMember<R>;
        ForAdding().push_back(std::move(s));
    }
    template <class R>
    void Remove(R* receiver, void (R::*method)(Args...)) {
        unsigned char key[sizeof(Slot::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveWhere([&](const Slot& s) {
            return s.receiver == receiver && s.call == &CallMember<R> &&
                   std::memcmp(s.method, key, sizeof(key)) == 0;
        });
    }
    // A callable tied to a receiver: skipped once the receiver is destroyed. Removed with
    // RemoveAll(receiver).
    template <class R, class F>
    void Add(R* receiver, F&& f) {
        Slot s;
        s.receiver = receiver;
        SetReceiverHandle(s, receiver);
        s.fn = std::forward<F>(f);
        s.call = &CallFunction;
        ForAdding().push_back(std::move(s));
    }
    template <class F>
    void Add(F&& f) {
        Slot s;
        s.fn = std::forward<F>(f);
        s.call = &CallFunction;
        ForAdding().push_back(std::move(s));
    }
    void RemoveAll(const void* receiver) {
        RemoveWhere([&](const Slot& s) { return s.receiver == receiver; }, true);
    }
    void Clear() {
        RemoveWhere([](const Slot&) { return true; }, true);
    }

    void Raise(Args... args) const {
        if (EventTrace* trace = EventTrace::Active(); trace && _owner) [[unlikely]]
            trace->OnEvent(_owner, _name, {TraceArg(args)...});
        List* list = _list;
        if (!list)
            return;
        ++list->refs;
        // The guard drops the reference even when a handler throws.
        struct Hold {
            List* l;
            ~Hold() { Release(l); }
        } hold{list};
        const size_t n = list->slots.size();
        size_t dead = 0;
        for (size_t i = 0; i < n; ++i) {
            const Slot& s = list->slots[i];
            if (s.Dead()) {
                ++dead;
                continue;
            }
            s.call(s, args...);
        }
        // Nobody else walks this list (only the signal and this raise hold it): drop the dead.
        if (dead && list == _list && list->refs == 2)
            DropDead(list->slots);
    }

    size_t Count() const { return _list ? _list->slots.size() : 0; }
    bool Empty() const { return Count() == 0; }
    const char* Owner() const { return _owner; }
    const char* Name() const { return _name; }

private:
    struct Slot {
        const void* receiver = nullptr;
        engine::HandleBase life;  // set when the receiver is trackable
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        std::function<void(Args...)> fn;
        void (*call)(const Slot&, Args...) = nullptr;
        bool Dead() const { return life.Expired(); }
    };
    struct List {
        int refs = 1;  // the signal's own reference plus one per raise in progress
        std::vector<Slot> slots;
        // Adding looks for dead handlers only once the list has grown this far since the last
        // look, so a run of adds stays linear.
        size_t sweepAt = kFirstSweep;
    };
    static constexpr size_t kFirstSweep = 8;

    static void DropDead(std::vector<Slot>& slots) {
        std::erase_if(slots, [](const Slot& s) { return s.Dead(); });
    }

    template <class R>
    static void SetReceiverHandle(Slot& s, R* receiver) {
        if constexpr (std::is_base_of_v<engine::Trackable, R>)
            s.life.ResetTrackable(receiver);
    }
    template <class R>
    static void CallMember(const Slot& s, Args... args) {
        void (R::*m)(Args...);
        std::memcpy(&m, s.method, sizeof(m));
        (static_cast<R*>(const_cast<void*>(s.receiver))->*m)(args...);
    }
    static void CallFunction(const Slot& s, Args... args) { s.fn(args...); }

    static void Release(List* l) {
        if (l && --l->refs == 0)
            delete l;
    }
    // The list to change, without its dead handlers: a private copy if a raise is walking the
    // current one (the raise keeps walking the old list).
    std::vector<Slot>& Writable() {
        if (!_list) {
            _list = new List;
        } else if (_list->refs > 1) {
            List* copy = new List;
            copy->slots.reserve(_list->slots.size() + 1);
            for (const Slot& s : _list->slots)
                if (!s.Dead())
                    copy->slots.push_back(s);
            Release(_list);
            _list = copy;
        }
        return _list->slots;
    }
    std::vector<Slot>& ForAdding() {
        std::vector<Slot>& slots = Writable();
        if (slots.size() >= _list->sweepAt) {
            DropDead(slots);
            _list->sweepAt = std::max(kFirstSweep, 2 * slots.size());
        }
        return slots;
    }
    template <class P>
    void RemoveWhere(P&& pred, bool all = false) {
        if (!_list)
            return;
        bool any = false, dead = false;
        for (auto& s : _list->slots) {
            any = any || pred(s);
            dead = dead || s.Dead();
        }
        if (!any && !dead)
            return;
        auto& slots = Writable();  // held by the signal alone from here
        DropDead(slots);
        if (!any)
            return;
        if (all) {
            std::erase_if(slots, pred);
            return;
        }
        // One matching handler per call, the most recently added, like removing a delegate.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            if (pred(*it)) {
                slots.erase(std::next(it).base());
                return;
            }
        }
    }

    List* _list = nullptr;
    const char* _owner = nullptr;
    const char* _name = nullptr;
};

// Declares an event field that names its owner class and itself for the trace.
#define GAME_EVENT(Owner, Name, ...)   \
    ::game::Signal<__VA_ARGS__> Name { \
#Owner, #Name                  \
    }

}  // namespace game
