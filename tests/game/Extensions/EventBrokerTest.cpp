/*
 * Pins down which listeners a raise reaches, and what happens when they are added twice, leave,
 * die or throw. It also covers the two helpers, EventSubscription and Listen, that end a
 * registration on their owner's behalf. The broker is reached through static calls, so its
 * registrations outlive a single test. For that reason each test uses event names of its own, and
 * its listeners are unregistered by hand, by a subscription or by their destruction.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/EventSubscription.h"
#include "game/Extensions/Listen.h"
#include "tests/support/AllocationCounter.h"

using namespace dusk;
using namespace dusk::game;

namespace {

// Records calls in order with the payload as text, so one comparison shows which callbacks ran and
// how often. It is a plain struct without a life token, so it must be unregistered before it goes
// out of scope.
struct Listener {
    std::vector<std::string> got;
    void OnPlain() { got.push_back("plain"); }
    void OnInt(int v) { got.push_back("int " + std::to_string(v)); }
    void OnText(const std::string& s) { got.push_back("text " + s); }
    void Throw() { throw std::runtime_error("boom"); }
};

TEST(EventBroker, KeyIsNameAndPayloadType) {
    const Event<> plain{"T1.Key"};
    const Event<int> number{"T1.Key"};
    const Event<std::string> text{"T1.Key"};
    Listener l;
    EventBroker::RegisterEvent(plain, &l, &Listener::OnPlain);
    EventBroker::RegisterEvent(number, &l, &Listener::OnInt);
    EventBroker::ExecuteEvent(plain);
    EventBroker::ExecuteEvent(number, 5);
    EventBroker::ExecuteEvent(text, "x");  // nobody listens with text
    EventBroker::ExecuteEvent(Event<>{"T1.Nobody"});
    EXPECT_EQ(l.got, (std::vector<std::string>{"plain", "int 5"}));
    EventBroker::UnregisterEvent(plain, &l, &Listener::OnPlain);
    EventBroker::UnregisterEvent(number, &l, &Listener::OnInt);
}

TEST(EventBroker, SameCallbackIsAddedOnceAndStringLiteralsAreText) {
    const Event<std::string> msg{"T2.Msg"};
    Listener l;
    EventBroker::RegisterEvent(msg, &l, &Listener::OnText);
    EventBroker::RegisterEvent(msg, &l, &Listener::OnText);
    EXPECT_EQ(EventBroker::CountListeners(msg), 1u);
    // The literal arrives as the event's std::string payload, and just once, because the second
    // registration matched the same object and method.
    EventBroker::ExecuteEvent(msg, "hello");
    EXPECT_EQ(l.got, (std::vector<std::string>{"text hello"}));
    EventBroker::UnregisterEvent(msg, &l, &Listener::OnText);
    EXPECT_EQ(EventBroker::CountListeners(msg), 0u);
}

TEST(EventBroker, AFamilyMemberIsTheEventOfItsFullName) {
    const EventFamily<int> family{"T6."};
    const std::string id = "a_rather_long_member_id";
    Listener l;
    EventBroker::RegisterEvent(Event<int>{"T6.a_rather_long_member_id"}, &l, &Listener::OnInt);
    EventBroker::ExecuteEvent(family(id), 7);
    EventBroker::ExecuteEvent(family("a_rather_long"), 8);  // a prefix of the name is another key
    EventBroker::ExecuteEvent(family(id + "_more"), 9);
    EXPECT_EQ(l.got, (std::vector<std::string>{"int 7"}));
    // Unregistering through the family removes a listener that was registered under the full
    // literal name, since both give the same key.
    EventBroker::UnregisterEvent(family(id), &l, &Listener::OnInt);
    EXPECT_EQ(EventBroker::CountListeners(family(id)), 0u);
}

TEST(EventBroker, CallbacksMayUnsubscribeDuringARaiseAndAThrowEndsIt) {
    // Static because a member function of a local struct cannot use an automatic variable of the
    // enclosing function.
    static constexpr Event<> e{"T3.E"};
    struct SelfRemover {
        int calls = 0;
        void On() {
            ++calls;
            EventBroker::UnregisterEvent(e, this, &SelfRemover::On);
        }
    };
    SelfRemover a, b;
    EventBroker::RegisterEvent(e, &a, &SelfRemover::On);
    EventBroker::RegisterEvent(e, &b, &SelfRemover::On);
    // The callback of a removes its own entry while the raise is under way. Walking the live list
    // could then skip b, which would have moved into the place of a.
    EventBroker::ExecuteEvent(e);
    EventBroker::ExecuteEvent(e);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1) << "the raise goes over a snapshot, so b still runs the first time";

    const Event<> throws{"T3.Throw"};
    Listener thrower, after;
    // Registered first and so called first; in the other order, after would have heard the event
    // before the throw.
    EventBroker::RegisterEvent(throws, &thrower, &Listener::Throw);
    EventBroker::RegisterEvent(throws, &after, &Listener::OnPlain);
    EXPECT_NO_THROW(EventBroker::ExecuteEvent(throws));
    EXPECT_TRUE(after.got.empty()) << "a failing callback ends that raise";
    EventBroker::UnregisterEvent(throws, &thrower, &Listener::Throw);
    EventBroker::UnregisterEvent(throws, &after, &Listener::OnPlain);
}

TEST(EventBroker, ANestedRaiseKeepsTheOuterSnapshot) {
    // The inner raise of another key must not disturb the list the outer one walks.
    static constexpr Event<> outer{"T7.Outer"};
    static constexpr Event<> inner{"T7.Inner"};
    struct Nester {
        std::vector<std::string>* log;
        std::string name;
        void OnOuter() {
            log->push_back(name);
            EventBroker::ExecuteEvent(inner);
        }
        void OnInner() { log->push_back(name + "/inner"); }
    };
    std::vector<std::string> log;
    Nester a{&log, "a"}, b{&log, "b"};
    EventSubscription sa(outer, &a, &Nester::OnOuter), sb(outer, &b, &Nester::OnOuter);
    EventSubscription ia(inner, &a, &Nester::OnInner);
    EventBroker::ExecuteEvent(outer);
    // Only a listens to the inner event. The outer raise calls a, whose inner raise reaches a, and
    // then b, whose inner raise reaches a again; hence a/inner appears twice and b/inner not at
    // all.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a/inner", "b", "a/inner"}));
}

struct Careless : Component {
    // Static, so the count can still be read once the component is gone.
    static inline int calls = 0;
    void On() { ++calls; }
};

TEST(EventBroker, DestroyedComponentThatForgotToUnregisterIsNeverCalled) {
    const Event<> e{"T4.E"};
    World world;
    auto& c = world.CreateObject("c").AddComponent<Careless>();
    EventBroker::RegisterEvent(e, &c, &Careless::On);
    world.Destroy(&c.GetGameObject());
    world.Step(0.1);
    EventBroker::ExecuteEvent(e);
    EXPECT_EQ(Careless::calls, 0);
    EXPECT_EQ(EventBroker::CountListeners(e), 0u);
}

// An engine object, so the broker watches its life token.
struct Watched : Object {
    int calls = 0;
    void On() { ++calls; }
};

TEST(EventBroker, ANewListenerAtADestroyedOnesAddressIsRegistered) {
    // The first listener dies without unregistering; the next one is made in the very
    // same memory, so it has the same object and method as the leftover entry.
    const Event<> e{"T5.E"};
    // Placement new needs storage with the type's alignment. Nothing frees or destroys the objects
    // in it, which is why both destructors are called by hand.
    alignas(Watched) unsigned char memory[sizeof(Watched)];
    auto* gone = new (memory) Watched;
    EventBroker::RegisterEvent(e, gone, &Watched::On);
    gone->~Watched();
    auto* fresh = new (memory) Watched;
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(gone));
    // Registering the same object and method again normally does nothing. If the leftover entry
    // counted as a match, fresh would be turned away and never called.
    EventBroker::RegisterEvent(e, fresh, &Watched::On);
    EventBroker::ExecuteEvent(e);
    EXPECT_EQ(fresh->calls, 1) << "the dead entry is not the same callback";
    EXPECT_EQ(EventBroker::CountListeners(e), 1u);
    EventBroker::UnregisterEvent(e, fresh, &Watched::On);
    EXPECT_EQ(EventBroker::CountListeners(e), 0u);
    fresh->~Watched();
}

TEST(EventBroker, AWarmRaiseAllocatesNothing) {
    const EventFamily<int> family{"T8.LongEnoughNotToFitInPlace."};
    const std::string id = "member_with_a_long_id";
    Listener a, b;
    EventSubscription sa(family(id), &a, &Listener::OnInt);
    EventSubscription sb(family(id), &b, &Listener::OnInt);
    // Room is reserved so that the listeners' own push_back does not allocate inside the measured
    // stretch; clear keeps that capacity.
    a.got.reserve(4);
    b.got.reserve(4);
    EventBroker::ExecuteEvent(family(id), 1);  // warms the snapshot buffer
    a.got.clear();
    b.got.clear();
    const long before = dusk::test::AllocationCounter::Count();
    // The measured stretch includes forming the event from family and id, so joining the two long
    // parts into a heap string would be counted as well.
    EventBroker::ExecuteEvent(family(id), 2);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_EQ(a.got.size(), 1u);
}

TEST(EventSubscription, EndsWithItsOwnerAndMoves) {
    const Event<> e{"T9.E"};
    Listener l;
    {
        EventSubscription first(e, &l, &Listener::OnPlain);
        // The registration passes to moved, so resetting first must leave it alone. It ends with
        // the block, and the raise after that reaches nobody.
        EventSubscription moved = std::move(first);
        first.Reset();  // an emptied subscription owns nothing
        EventBroker::ExecuteEvent(e);
    }
    EventBroker::ExecuteEvent(e);
    EXPECT_EQ(l.got, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(EventBroker::CountListeners(e), 0u);
}

struct Hearer : Component {
    static constexpr Event<int> heard{"T10.Heard"};
    std::vector<int> got;
    // This one call covers the component's whole life: nothing else here handles enabling,
    // disabling or destruction.
    Hearer() { Listen(*this, heard, &Hearer::On); }
    void On(int v) { got.push_back(v); }
};

TEST(Listen, HearsOnlyWhileActiveAndEnabled) {
    World world;
    auto& object = world.CreateObject("hearer");
    auto& h = object.AddComponent<Hearer>();
    EventBroker::ExecuteEvent(Hearer::heard, 1);
    h.SetEnabled(false);
    EventBroker::ExecuteEvent(Hearer::heard, 2);
    h.SetEnabled(true);
    object.SetActive(false);
    EventBroker::ExecuteEvent(Hearer::heard, 3);
    object.SetActive(true);
    EventBroker::ExecuteEvent(Hearer::heard, 4);
    // Raise 2 fell while the component was disabled and raise 3 while its object was inactive.
    // Missed raises are dropped, not delivered later.
    EXPECT_EQ(h.got, (std::vector<int>{1, 4}));
    world.Destroy(&object);
    world.Step(0.1);
    EXPECT_EQ(EventBroker::CountListeners(Hearer::heard), 0u) << "unregistered on destroy";
}

}  // namespace
