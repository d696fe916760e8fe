#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/Extensions/EventBroker.h"

using namespace dusk;
using namespace dusk::game;

namespace {

struct Listener {
    std::vector<std::string> got;
    void OnPlain() { got.push_back("plain"); }
    void OnInt(int v) { got.push_back("int " + std::to_string(v)); }
    void OnText(std::string s) { got.push_back("text " + s); }
    void Throw() { throw std::runtime_error("boom"); }
};

TEST(EventBroker, KeyIsNameAndPayloadType) {
    Listener l;
    EventBroker::RegisterEvent("T1.Key", &l, &Listener::OnPlain);
    EventBroker::RegisterEvent("T1.Key", &l, &Listener::OnInt);
    EventBroker::ExecuteEvent("T1.Key");
    EventBroker::ExecuteEvent("T1.Key", 5);
    EventBroker::ExecuteEvent("T1.Key", std::string("x"));  // nobody listens with text
    EventBroker::ExecuteEvent("T1.Nobody");
    EXPECT_EQ(l.got, (std::vector<std::string>{"plain", "int 5"}));
    EventBroker::UnregisterEvent("T1.Key", &l, &Listener::OnPlain);
    EventBroker::UnregisterEvent("T1.Key", &l, &Listener::OnInt);
}

TEST(EventBroker, SameCallbackIsAddedOnceAndStringLiteralsAreText) {
    Listener l;
    EventBroker::RegisterEvent("T2.Msg", &l, &Listener::OnText);
    EventBroker::RegisterEvent("T2.Msg", &l, &Listener::OnText);
    EXPECT_EQ(EventBroker::CountListeners<std::string>("T2.Msg"), 1u);
    EventBroker::ExecuteEvent("T2.Msg", "hello");
    EXPECT_EQ(l.got, (std::vector<std::string>{"text hello"}));
    EventBroker::UnregisterEvent("T2.Msg", &l, &Listener::OnText);
    EXPECT_EQ(EventBroker::CountListeners<std::string>("T2.Msg"), 0u);
}

TEST(EventBroker, CallbacksMayUnsubscribeDuringARaiseAndAThrowEndsIt) {
    struct SelfRemover {
        int calls = 0;
        void On() {
            ++calls;
            EventBroker::UnregisterEvent("T3.E", this, &SelfRemover::On);
        }
    };
    SelfRemover a, b;
    EventBroker::RegisterEvent("T3.E", &a, &SelfRemover::On);
    EventBroker::RegisterEvent("T3.E", &b, &SelfRemover::On);
    EventBroker::ExecuteEvent("T3.E");
    EventBroker::ExecuteEvent("T3.E");
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1) << "the raise goes over a copy, so b still runs the first time";

    Listener thrower, after;
    EventBroker::RegisterEvent("T3.Throw", &thrower, &Listener::Throw);
    EventBroker::RegisterEvent("T3.Throw", &after, &Listener::OnPlain);
    EXPECT_NO_THROW(EventBroker::ExecuteEvent("T3.Throw"));
    EXPECT_TRUE(after.got.empty()) << "a failing callback ends that raise";
    EventBroker::UnregisterEvent("T3.Throw", &thrower, &Listener::Throw);
    EventBroker::UnregisterEvent("T3.Throw", &after, &Listener::OnPlain);
}

struct Careless : Component {
    static inline int calls = 0;
    void On() { ++calls; }
};

TEST(EventBroker, DestroyedComponentThatForgotToUnregisterIsNeverCalled) {
    World world;
    auto& c = world.CreateObject("c").AddComponent<Careless>();
    EventBroker::RegisterEvent("T4.E", &c, &Careless::On);
    world.Destroy(&c.GetGameObject());
    world.Step(0.1);
    EventBroker::ExecuteEvent("T4.E");
    EXPECT_EQ(Careless::calls, 0);
    EXPECT_EQ(EventBroker::CountListeners("T4.E"), 0u);
}

// An engine object, so the broker watches its life token.
struct Watched : Object {
    int calls = 0;
    void On() { ++calls; }
};

TEST(EventBroker, ANewListenerAtADestroyedOnesAddressIsRegistered) {
    // The first listener dies without unregistering; the next one is made in the very
    // same memory, so it has the same object and method as the leftover entry.
    alignas(Watched) unsigned char memory[sizeof(Watched)];
    auto* gone = new (memory) Watched;
    EventBroker::RegisterEvent("T5.E", gone, &Watched::On);
    gone->~Watched();
    auto* fresh = new (memory) Watched;
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(gone));
    EventBroker::RegisterEvent("T5.E", fresh, &Watched::On);
    EventBroker::ExecuteEvent("T5.E");
    EXPECT_EQ(fresh->calls, 1) << "the dead entry is not the same callback";
    EXPECT_EQ(EventBroker::CountListeners("T5.E"), 1u);
    EventBroker::UnregisterEvent("T5.E", fresh, &Watched::On);
    EXPECT_EQ(EventBroker::CountListeners("T5.E"), 0u);
    fresh->~Watched();
}

}  // namespace
