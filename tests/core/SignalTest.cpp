// Signal: call order, the snapshot rule during a raise, removal by receiver and operation,
// destroyed receivers skipped, nested raises, errors leaving the list intact; the owner's split
// into the signal it raises and the sink others connect through.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/Signal.h"
#include "support/World.h"

using namespace engine;
using game::Signal;
using game::Sink;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    void OnValue(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + " other:" + std::to_string(v)); }
};

class ListenerComponent : public Component {
    ENGINE_COMPONENT(ListenerComponent)
public:
    int calls = 0;
    void OnValue(int) { ++calls; }
};
}  // namespace

TEST(SignalTest, RaisesInOrderOfAdding) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Signal<int> s;
    s.Raise(1);  // empty raise does nothing
    s.Add(&b, &Listener::OnValue);
    s.Add(&a, &Listener::OnValue);
    s.Add([&](int v) { log.push_back("lambda:" + std::to_string(v)); });
    s.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "lambda:7"}));
}

TEST(SignalTest, RemovalComparesReceiverAndOperation) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Signal<int> s;
    s.Add(&a, &Listener::OnValue);
    s.Add(&a, &Listener::Other);
    s.Add(&b, &Listener::OnValue);
    s.Remove(&a, &Listener::OnValue);  // a new binding of the same pair removes it
    s.Remove(&b, &Listener::Other);    // never added: no effect
    s.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a other:1", "b:1"}));
}

TEST(SignalTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    Signal<int> s;
    s.Add([&](int) {
        s.Remove(&b, &Listener::OnValue);  // still called in this raise
        s.Add(&c, &Listener::OnValue);     // not called in this raise
    });
    s.Add(&a, &Listener::OnValue);
    s.Add(&b, &Listener::OnValue);
    s.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    log.clear();
    s.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "c:2"}));  // the c added now waits again
}

// A raise nested inside another sees the list as it stood when the nested raise began: a
// handler removed before it is skipped there, though the outer raise still calls it.
TEST(SignalTest, ARaiseBegunAfterARemovalSkipsTheRemovedHandler) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Signal<int> s;
    s.Add([&](int v) {
        if (v != 1)
            return;
        s.Remove(&b, &Listener::OnValue);
        s.Raise(2);
    });
    s.Add(&a, &Listener::OnValue);
    s.Add(&b, &Listener::OnValue);
    s.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "a:1", "b:1"}));
    EXPECT_EQ(s.Count(), 2u);
    log.clear();
    // Clearing from inside a raise: the raise runs to its end, the next one finds nothing.
    s.Add([&](int) { s.Clear(); });
    s.Add(&b, &Listener::OnValue);
    s.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3"}));
    EXPECT_TRUE(s.Empty());
    s.Raise(4);
    EXPECT_EQ(log.size(), 2u);
}

TEST(SignalTest, RaiseFromInsideARaise) {
    std::vector<int> seen;
    Signal<int> s;
    s.Add([&](int v) {
        seen.push_back(v);
        if (v < 3)
            s.Raise(v + 1);
    });
    s.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// A destroyed receiver is skipped whether it was added with an operation or with a callable
// tied to it, from the Destroy call on (the same frame) and after it is deleted.
TEST(SignalTest, DestroyedReceiverIsSkipped) {
    testing_support::World w;
    ListenerComponent* alive = w.Create("alive")->AddComponent<ListenerComponent>();
    ListenerComponent* doomed = w.Create("doomed")->AddComponent<ListenerComponent>();
    int tiedCalls = 0, aliveTiedCalls = 0;
    Signal<int> s;
    s.Add(alive, &ListenerComponent::OnValue);
    s.Add(doomed, &ListenerComponent::OnValue);
    s.Add(doomed, [&](int) { ++tiedCalls; });
    s.Add(alive, [&](int) { ++aliveTiedCalls; });
    s.Raise(1);
    ASSERT_EQ(doomed->calls, 1);
    ASSERT_EQ(tiedCalls, 1);
    w.scene().Destroy(&doomed->gameObject());
    s.Raise(2);  // destroyed, not yet deleted
    EXPECT_EQ(doomed->calls, 1);
    EXPECT_EQ(tiedCalls, 1);
    w.Tick();  // deleted at the end of the frame
    s.Raise(3);
    EXPECT_EQ(tiedCalls, 1);
    EXPECT_EQ(alive->calls, 3);
    EXPECT_EQ(aliveTiedCalls, 3);
    EXPECT_EQ(s.Count(), 2u) << "the doomed receiver's handlers are dropped";
}

TEST(SignalTest, AThrowingHandlerLeavesTheListUsable) {
    int calls = 0;
    Signal<> s;
    s.Add([&] {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(s.Raise(), std::runtime_error);
    s.Add([&] { ++calls; });  // changing the list after the failed raise is fine
    EXPECT_THROW(s.Raise(), std::runtime_error);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.Count(), 2u);
}

// Handlers of deleted receivers leave the list: after a raise that met them, or at the next
// change; never while another raise is still walking the list.
TEST(SignalTest, HandlersOfDeletedReceiversAreDropped) {
    struct Case {
        const char* name;
        std::function<void(Signal<int>&)> after;  // what happens once the receivers are gone
        size_t count;                             // handlers left
        int calls;  // of the live receiver, counting one more raise at the end
    };
    const std::vector<Case> cases = {
        {"a raise", [](Signal<int>& s) { s.Raise(1); }, 2, 2},
        {"a removal of another handler",
         [](Signal<int>& s) { s.RemoveAll(reinterpret_cast<const void*>(1)); }, 2, 1},
        {"a raise nested in another raise drops nothing until the outer one ends",
         [](Signal<int>& s) {
             bool inner = false;
             size_t seenInside = 0;
             s.Add(&inner, [&](int) {
                 if (inner)
                     return;
                 inner = true;
                 s.Raise(2);
                 seenInside = s.Count();
             });
             s.Raise(1);
             EXPECT_EQ(seenInside, 13u);  // 2 live, 10 dead, the nesting handler
             EXPECT_EQ(s.Count(), 3u);
             s.RemoveAll(&inner);
         },
         2, 3},
    };
    for (const Case& c : cases) {
        testing_support::World w;
        ListenerComponent* first = w.Create("first")->AddComponent<ListenerComponent>();
        Signal<int> s;
        s.Add(first, &ListenerComponent::OnValue);
        std::vector<GameObject*> doomed;
        for (int i = 0; i < 10; ++i) {
            doomed.push_back(w.Create("doomed"));
            s.Add(doomed.back()->AddComponent<ListenerComponent>(), &ListenerComponent::OnValue);
        }
        int plain = 0;
        s.Add([&](int) { ++plain; });
        for (GameObject* o : doomed)
            w.scene().Destroy(o);
        w.Tick();  // the doomed are deleted
        EXPECT_EQ(s.Count(), 12u) << c.name;
        c.after(s);
        EXPECT_EQ(s.Count(), c.count) << c.name;
        s.Raise(5);
        EXPECT_EQ(first->calls, c.calls) << c.name;
    }
}

// A receiver deleted during a raise is skipped by the rest of that raise and of any raise
// that began before it.
TEST(SignalTest, ReceiverDeletedMidRaiseIsSkippedAndDropped) {
    testing_support::World w;
    ListenerComponent* victim = w.Create("victim")->AddComponent<ListenerComponent>();
    Signal<int> s;
    s.Add([&](int) {
        w.scene().Destroy(&victim->gameObject());
        w.scene().EndOfFrame();  // deleted now, in the middle of the raise
    });
    s.Add(victim, &ListenerComponent::OnValue);
    s.Raise(1);
    EXPECT_EQ(s.Count(), 1u);
}

namespace {
// An owner as game classes are written: the signal private, the sink public.
class Owner {
public:
    using OnCount = Signal<int>;
    Sink<OnCount> OnCountEvent{_onCountEvent};
    void Count(int n) { _onCountEvent.Raise(n); }

private:
    OnCount _onCountEvent{"Owner", "OnCountEvent"};
};

template <class S>
concept Raisable = requires(S& s) {
    s.Raise(1);
};
}  // namespace

// Others can connect and disconnect, never raise, and never copy the sink away from its owner.
static_assert(Raisable<Signal<int>>);
static_assert(!Raisable<Sink<Signal<int>>>);
static_assert(!std::is_copy_constructible_v<Sink<Signal<int>>>);
static_assert(!std::is_copy_assignable_v<Sink<Signal<int>>>);

TEST(SignalTest, ASinkConnectsToItsOwnersSignalWithTheSameRules) {
    testing_support::World w;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Owner owner;
    ListenerComponent* gone = w.Create("gone")->AddComponent<ListenerComponent>();
    EXPECT_STREQ(owner.OnCountEvent.Owner(), "Owner");
    EXPECT_STREQ(owner.OnCountEvent.Name(), "OnCountEvent");

    owner.OnCountEvent.Add(&a, &Listener::OnValue);
    owner.OnCountEvent.Add(gone, &ListenerComponent::OnValue);
    owner.OnCountEvent.Add(&b, [&](int v) {
        log.push_back("b lambda:" + std::to_string(v));
        // Added during the raise: waits for the next one.
        if (v == 1)
            owner.OnCountEvent.Add([&](int n) { log.push_back("late:" + std::to_string(n)); });
    });
    owner.Count(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b lambda:1"}));
    EXPECT_EQ(gone->calls, 1);

    w.scene().Destroy(&gone->gameObject());
    owner.OnCountEvent.Remove(&a, &Listener::OnValue);
    owner.OnCountEvent.RemoveAll(&b);
    log.clear();
    owner.Count(2);
    EXPECT_EQ(log, (std::vector<std::string>{"late:2"}));
    EXPECT_EQ(owner.OnCountEvent.Count(), 1u) << "the destroyed receiver's handler is dropped";
}
