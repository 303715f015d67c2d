#pragma once
// A multicast event, split between the class that raises it and the others who connect to it.
// The owner keeps its Signal private and raises it; it shows others a Sink, which can only add
// and remove handlers:
//
//     class Hammer {
//     public:
//         using OnHammerForceHit = Signal<float>;
//         Sink<OnHammerForceHit> OnHammerHitForceEvent{_onHammerHitForceEvent};
//     private:
//         OnHammerForceHit _onHammerHitForceEvent{"Hammer", "OnHammerHitForceEvent"};  // owner,
//         name
//     };
//     hammer.OnHammerHitForceEvent.Add(this, &Logger::OnForce);  // anyone
//     _onHammerHitForceEvent.Raise(0.5f);                         // the hammer only
//
// Raising calls the handlers synchronously in the order they were added, on the list as it
// stood when the raise began: a handler added during a raise is not called in it, one removed
// during a raise still is (by that raise, not by one begun after the removal).
// Removal compares receiver and operation, so a member function bound to a receiver is removed
// by presenting the same pair again. A handler whose receiver (a component or object) has been
// destroyed is skipped from the moment of the destruction (Destroy or RemoveComponent, not the
// end of the frame, also within a raise in progress), and dropped from the list at its next
// change or once the raises that met it have ended, so a long-lived event does not keep walking
// the receivers of objects long gone.
//
// The list is one vector and a raise depth: while a raise is under way nothing is erased (a
// removal only marks its handler), and the outermost raise sweeps what was marked or found dead.
// A raise allocates nothing unless an event trace is recording it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/EventTrace.h"

namespace game {

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const char* owner, const char* name) : _owner(owner), _name(name) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    template <class R>
    void Add(R* receiver, void (R::*method)(Args...)) {
        Slot s = ForReceiver(receiver);
        s.method = MethodBits::Of(method);
        s.call = &CallMember<R>;
        Append(std::move(s));
    }
    template <class R>
    void Remove(R* receiver, void (R::*method)(Args...)) {
        const MethodBits key = MethodBits::Of(method);
        RemoveLast([&](const Slot& s) {
            return s.receiver == receiver && s.call == &CallMember<R> && s.method == key;
        });
    }
    // A callable tied to a receiver: skipped once the receiver is destroyed. Removed with
    // RemoveAll(receiver).
    template <class R, class F>
    void Add(R* receiver, F&& f) {
        Slot s = ForReceiver(receiver);
        s.fn = std::make_unique<Function>(std::forward<F>(f));
        s.call = &CallFunction;
        Append(std::move(s));
    }
    template <class F>
    void Add(F&& f) {
        Slot s;
        s.fn = std::make_unique<Function>(std::forward<F>(f));
        s.call = &CallFunction;
        Append(std::move(s));
    }
    void RemoveAll(const void* receiver) {
        RemoveEvery([&](const Slot& s) { return s.receiver == receiver; });
    }
    void Clear() {
        RemoveEvery([](const Slot&) { return true; });
    }

    void Raise(Args... args) const {
        if (EventTrace* trace = EventTrace::Active(); trace && _owner) [[unlikely]]
            trace->OnEvent(_owner, _name, {TraceArg(args)...});
        const size_t n = _slots.size();  // handlers added from here on wait for the next raise
        if (n == 0)
            return;
        const uint32_t begun = _removals;
        // The guard ends the raise even when a handler throws.
        struct Depth {
            const Signal& signal;
            explicit Depth(const Signal& s) : signal(s) { ++signal._depth; }
            ~Depth() {
                if (--signal._depth == 0 && signal._sweep)
                    const_cast<Signal&>(signal).Sweep();
            }
        } depth{*this};
        for (size_t i = 0; i < n; ++i) {
            // Read before the call: a handler may add to the list and move its storage.
            const Slot& s = _slots[i];
            if (s.RemovedBefore(begun))
                continue;
            if (s.Dead()) {
                _sweep = true;
                continue;
            }
            s.call(s.receiver, s.method, s.fn.get(), args...);
        }
    }

    size_t Count() const { return _slots.size() - _marked; }
    bool Empty() const { return Count() == 0; }
    const char* Owner() const { return _owner; }
    const char* Name() const { return _name; }

private:
    using Function = std::function<void(Args...)>;

    // A member function pointer's bytes, kept so that handlers of any receiver type share one
    // slot type and removal can compare the operation.
    struct MethodBits {
        alignas(void*) std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        template <class M>
        static MethodBits Of(M method) {
            static_assert(sizeof(M) <= sizeof(bytes) && std::is_trivially_copyable_v<M>);
            MethodBits bits;
            std::memcpy(bits.bytes.data(), &method, sizeof(M));
            return bits;
        }
        template <class M>
        M As() const {
            M method;
            std::memcpy(&method, bytes.data(), sizeof(M));
            return method;
        }
        bool operator==(const MethodBits&) const = default;
    };
    using Call = void (*)(void* receiver, const MethodBits&, const Function*, Args...);

    struct Slot {
        void* receiver = nullptr;
        engine::HandleBase life;  // set when the receiver is trackable
        MethodBits method;
        // On the heap so that it stays where it is while a raise calls it and the list grows.
        std::unique_ptr<Function> fn;
        Call call = nullptr;
        uint32_t removedAt = 0;  // the removal (counted from 1) that marked it, during a raise
        bool Dead() const { return life.Expired(); }
        bool RemovedBefore(uint32_t begun) const { return removedAt != 0 && removedAt <= begun; }
    };

    template <class R>
    static Slot ForReceiver(R* receiver) {
        Slot s;
        s.receiver = const_cast<std::remove_const_t<R>*>(receiver);
        if constexpr (std::is_base_of_v<engine::Trackable, R>)
            s.life.ResetTrackable(receiver);
        return s;
    }
    template <class R>
    static void CallMember(void* receiver, const MethodBits& m, const Function*, Args... args) {
        (static_cast<R*>(receiver)->*m.template As<void (R::*)(Args...)>())(args...);
    }
    static void CallFunction(void*, const MethodBits&, const Function* f, Args... args) {
        (*f)(args...);
    }

    bool Raising() const { return _depth > 0; }
    bool Listed(const Slot& s) const { return s.removedAt == 0; }

    void Append(Slot s) {
        // Looks for dead handlers only once the list has grown this far since the last look,
        // so a run of adds stays linear.
        if (!Raising() && _slots.size() >= _sweepAt) {
            std::erase_if(_slots, [](const Slot& x) { return x.Dead(); });
            _sweepAt = std::max(kFirstSweep, 2 * _slots.size());
        }
        _slots.push_back(std::move(s));
    }
    // Erases now, or marks for the sweep at the end of the raise under way.
    void Drop(Slot& s) {
        if (Raising()) {
            s.removedAt = ++_removals;
            ++_marked;
            _sweep = true;
        }
    }
    template <class P>
    void RemoveLast(P&& pred) {
        // One matching handler per call, the most recently added, like removing a delegate.
        for (auto it = _slots.rbegin(); it != _slots.rend(); ++it) {
            if (Listed(*it) && pred(*it)) {
                if (Raising())
                    Drop(*it);
                else
                    _slots.erase(std::next(it).base());
                break;
            }
        }
        if (!Raising())
            Sweep();
    }
    template <class P>
    void RemoveEvery(P&& pred) {
        if (Raising()) {
            for (Slot& s : _slots)
                if (Listed(s) && pred(s))
                    Drop(s);
            return;
        }
        std::erase_if(_slots, pred);
        Sweep();
    }
    // Erases what a raise marked or found dead; only outside raises.
    void Sweep() {
        std::erase_if(_slots, [](const Slot& s) { return s.removedAt != 0 || s.Dead(); });
        _marked = 0;
        _sweep = false;
    }

    static constexpr size_t kFirstSweep = 8;
    std::vector<Slot> _slots;
    mutable int _depth = 0;         // raises under way, nested ones included
    mutable bool _sweep = false;    // a raise marked or met handlers to erase
    uint32_t _removals = 0;         // removals made during raises, to tell which raise saw them
    size_t _marked = 0;             // handlers removed during a raise, not yet erased
    size_t _sweepAt = kFirstSweep;  // list size at which an add looks for dead handlers
    const char* _owner = nullptr;
    const char* _name = nullptr;
};

struct SignalDoor;

// What an owner shows of its Signal: connecting and disconnecting, never raising. Made beside
// the signal it names and never copied, so it cannot outlive its owner's signal.
template <class S>
class Sink;

template <class... Args>
class Sink<Signal<Args...>> {
public:
    explicit Sink(Signal<Args...>& signal) : _signal(signal) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // The forms of Signal::Add and Remove.
    template <class R>
    void Add(R* receiver, void (R::*method)(Args...)) {
        _signal.Add(receiver, method);
    }
    template <class R>
    void Remove(R* receiver, void (R::*method)(Args...)) {
        _signal.Remove(receiver, method);
    }
    template <class R, class F>
    void Add(R* receiver, F&& f) {
        _signal.Add(receiver, std::forward<F>(f));
    }
    template <class F>
    void Add(F&& f) {
        _signal.Add(std::forward<F>(f));
    }
    void RemoveAll(const void* receiver) { _signal.RemoveAll(receiver); }

    size_t Count() const { return _signal.Count(); }
    bool Empty() const { return _signal.Empty(); }
    const char* Owner() const { return _signal.Owner(); }
    const char* Name() const { return _signal.Name(); }

private:
    // Tests stand in for an owner through this one door (tests/support/RaiseEvent.h); game
    // code never names it.
    friend struct SignalDoor;
    Signal<Args...>& _signal;
};

}  // namespace game
