/*
 * Pins down when the engine calls a component's lifecycle methods, and how objects, references,
 * templates and transforms behave around them. Recorder components, and a few local helpers,
 * append each call to one global list, which the tests compare with the expected order. Most tests
 * set up objects, run a frame to get Start out of the way, clear the list and then watch a single
 * change. Activation takes effect at once, while destruction waits for the end of the frame, so
 * the tests look both before and after running one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"

using namespace dusk;

namespace {

// Global so that components, services and scene builders can all write to one list and their
// relative order shows.
std::vector<std::string> gCalls;

// Logs each lifecycle call as tag and method name, so several recorders can be told apart in one
// list.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { gCalls.push_back(_tag + ".Awake"); }
    void OnEnable() override { gCalls.push_back(_tag + ".OnEnable"); }
    void Start() override { gCalls.push_back(_tag + ".Start"); }
    void Update() override {
        ++updates;
        gCalls.push_back(_tag + ".Update");
    }
    void LateUpdate() override { gCalls.push_back(_tag + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list outlives the fixture, so entries left by an earlier test have to go first.
    void SetUp() override { gCalls.clear(); }
    World world;
    FixedStepRunner run{world, 0.1};
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderFromAddToDestroy) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>("a");
    // Both calls happen inside AddComponent, before any frame has run; Start waits for the first
    // frame.
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable"}));
    run.Frames(2);
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                             "a.Update", "a.LateUpdate"}));
    gCalls.clear();
    world.Destroy(&o);
    EXPECT_TRUE(gCalls.empty()) << "destroy is deferred to the end of the frame";
    run.Frames(1);
    // An object waiting for destruction gets no more Start, Update or LateUpdate.
    EXPECT_EQ(gCalls, (Calls{"a.OnDisable", "a.OnDestroy"}));
}

// Disabling goes through the whole subtree, parent first, before the first OnDestroy. When p is
// destroyed, c and g have already been disabled.
TEST_F(LifecycleTest, DestroyedSubtreeStopsUpdatingThenDisablesBeforeAnyDestroy) {
    GameObject& parent = world.CreateObject("parent");
    parent.AddComponent<Recorder>("p");
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Recorder>("c");
    world.CreateObject("grandchild", &child).AddComponent<Recorder>("g");
    run.Frames(1);
    gCalls.clear();
    world.Destroy(&parent);
    run.Frames(1);
    // The children go with their parent, so they are just as much on their way out.
    EXPECT_EQ(gCalls, (Calls{"p.OnDisable", "c.OnDisable", "g.OnDisable", "p.OnDestroy",
                             "c.OnDestroy", "g.OnDestroy"}));
}

TEST_F(LifecycleTest, FrameRunsInputPhysicsUpdateRoutinesAnimationLateUpdateRenderDestroys) {
    struct PhaseLog : WorldService {
        void OnPhase(FramePhase phase) override {
            // Indexed by the enum's value, so the names must stay in the order of FramePhase.
            static constexpr const char* kNames[] = {"Input", "Physics", "Animation", "Render",
                                                     "EndOfFrame"};
            gCalls.push_back(kNames[static_cast<int>(phase)]);
        }
    };
    struct Waiter : Component {
        // It waits before it logs, so starting it writes nothing and each later frame writes one
        // entry.
        Routine Tick() {
            for (;;) {
                co_await NextFrame{};
                gCalls.push_back("routine");
            }
        }
        void Start() override { StartRoutine(Tick()); }
    };
    world.AddService<PhaseLog>();
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>("a");
    o.AddComponent<Waiter>();
    GameObject& doomed = world.CreateObject("doomed");
    doomed.AddComponent<Recorder>("d");
    world.Scenes().Register("Later", [](Scene&) { gCalls.push_back("scene built"); });
    // Uses up the Start calls and brings the routine to its first wait, so the next frame shows
    // only the regular order.
    run.Frames(1);
    gCalls.clear();
    // The builder does not run here but at the beginning of the next frame, ahead of Input.
    world.Scenes().LoadSceneAsync("Later");
    world.Destroy(&doomed);
    run.Frames(1);
    // The doomed object has no Update or LateUpdate entry although it still exists during those
    // phases; it goes between Render and EndOfFrame.
    EXPECT_EQ(gCalls,
              (Calls{"scene built", "Input", "Physics", "a.Update", "routine", "Animation",
                     "a.LateUpdate", "Render", "d.OnDisable", "d.OnDestroy", "EndOfFrame"}));
}

TEST_F(LifecycleTest, HandlersThatAddComponentsDuringADestroyAreSafe) {
    // Leaving, it hands its job to a fresh component: the destroy must not lose track.
    struct Handover : Component {
        // Eight additions change the object's set of components while the destroy is working
        // through it.
        void OnDisable() override {
            for (int i = 0; i < 8; ++i) GetGameObject().AddComponent<Recorder>("late");
        }
        void OnDestroy() override {
            GetGameObject().AddComponent<Recorder>("last");
            // The new object is a child of the one being destroyed, so it has to go in the same
            // frame; the object count of zero below proves it.
            GetWorld().CreateObject("heir", &GetGameObject()).AddComponent<Recorder>("heir");
        }
    };
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Handover>();
    o.AddComponent<Recorder>("a");
    Ref<GameObject> ref(o);
    run.Frames(1);
    gCalls.clear();
    world.Destroy(&o);
    run.Frames(1);
    EXPECT_FALSE(ref);
    // Exactly one call each: the additions must make the destroy neither skip nor repeat a
    // component that was there before.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.OnDisable"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(world.ObjectCount(), 0u);
    run.Frames(1);  // nothing freed is left to update
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "heir.Update"), 0);
}

// Awake is put off until the object first becomes active and is not repeated; later activations
// call OnEnable alone.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>("a");
    run.Frames(1);
    EXPECT_TRUE(gCalls.empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(gCalls, (Calls{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
    run.Frames(1);
    // Switching the object on and off before the frame does not add updates; it still gets one per
    // frame.
    EXPECT_EQ(r.updates, 1);
}

// ActiveSelf is the object's own switch and stays true, while ActiveInHierarchy also depends on
// its ancestors. Turning the parent off therefore disables the child's component without changing
// the child's setting.
TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledComponentSkipsUpdate) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    auto& c = child.AddComponent<Recorder>("c");
    run.Frames(1);
    gCalls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(gCalls, (Calls{"c.OnDisable"}));
    parent.SetActive(true);
    c.SetEnabled(false);
    // The object is active again here, so only the component's own switch holds its updates back.
    int before = c.updates;
    run.Frames(3);
    EXPECT_EQ(c.updates, before);
}

TEST_F(LifecycleTest, TemplateComponentsAllExistBeforeAnyAwake) {
    // Added before the Recorder, so it can see that sibling in Awake only if all components are
    // built first.
    struct Probe : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    };
    const Template* t = world.Templates().Register("Zombie", [](GameObject& root) {
        root.AddComponent<Probe>();
        root.AddComponent<Recorder>("r");
    });
    GameObject& copy = world.Instantiate(*t);
    EXPECT_EQ(copy.Name(), "Zombie(Clone)");
    EXPECT_TRUE(copy.GetComponent<Probe>()->sawSibling);
    // Instantiating by name returns a pointer, null for an unknown name; the call with a Template
    // above returns a reference.
    EXPECT_EQ(world.Instantiate("NoSuchTemplate"), nullptr);
}

// A Ref turns false once its target is gone, and Get then returns null. This holds for the
// destroyed object, for its child and for a component on that child.
TEST_F(LifecycleTest, DestroyedReferencesReadAsNone) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(child.AddComponent<Recorder>("c"));
    world.Destroy(&parent);
    // Destroy only marks the object, so references still find it until the frame ends.
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    run.Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    // Passing a component instead of its object removes that component alone.
    world.Destroy(&r);
    run.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// A component created in the middle of Update is awake at once but joins neither the rest of that
// Update nor the LateUpdate of the same frame. Its Start comes first in the next one.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (!done) GetWorld().CreateObject("late").AddComponent<Recorder>("late");
            // Set after the first spawn, so later frames add nothing.
            done = true;
        }
        bool done = false;
    };
    world.CreateObject("s").AddComponent<Spawner>();
    run.Frames(1);
    EXPECT_EQ(gCalls, (Calls{"late.Awake", "late.OnEnable"})) << "no Update before Start";
    run.Frames(1);
    EXPECT_EQ(gCalls, (Calls{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                             "late.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateProbeBracketsEveryUpdateAndLateUpdateUntilDetached) {
    // The probe lives on the test's stack while the world belongs to the fixture and outlasts it,
    // so it must be detached before the test returns.
    struct Probe : UpdateProbe {
        void Before(const Component& c) override {
            gCalls.push_back("before " + c.GetGameObject().Name());
        }
        void After(const Component& c) override {
            gCalls.push_back("after " + c.GetGameObject().Name());
        }
    } probe;
    world.CreateObject("a").AddComponent<Recorder>("a");
    run.Frames(1);
    gCalls.clear();
    world.SetUpdateProbe(&probe);
    run.Frames(1);
    // Update and LateUpdate are bracketed separately, giving two before/after pairs per frame for
    // one component.
    EXPECT_EQ(gCalls,
              (Calls{"before a", "a.Update", "after a", "before a", "a.LateUpdate", "after a"}));
    gCalls.clear();
    world.SetUpdateProbe(nullptr);
    run.Frames(1);
    EXPECT_EQ(gCalls, (Calls{"a.Update", "a.LateUpdate"}));
}

// ObjectsCreated is a running total, not the number alive: the object destroyed at once still
// counts, so the difference is 2 with one object left.
TEST_F(LifecycleTest, ObjectsCreatedCountsObjectsFreedInTheSameFrame) {
    const size_t before = world.ObjectsCreated();
    world.Destroy(&world.CreateObject("brief"));
    world.CreateObject("kept");
    run.Frames(1);
    EXPECT_EQ(world.ObjectsCreated() - before, 2u);
    run.Frames(3);
    EXPECT_EQ(world.ObjectsCreated() - before, 2u) << "frames alone create nothing";
}

// A plain name finds an object at any depth, and slashes spell out a path of parents. Find passes
// over inactive objects; FindIncludingInactive does not.
TEST_F(LifecycleTest, FindByNameAndPathSkipsInactiveUnlessAsked) {
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& popup = world.CreateObject("Popup", &canvas);
    world.CreateObject("Close", &popup);
    EXPECT_EQ(world.Find("Popup"), &popup);
    EXPECT_NE(world.Find("Canvas/Popup/Close"), nullptr);
    popup.SetActive(false);
    EXPECT_EQ(world.Find("Popup"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Popup"), &popup);
    EXPECT_EQ(world.Find("Nope"), nullptr);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    World world;
    GameObject& parent = world.CreateObject("p");
    parent.transform.SetLocalPosition({1, 2, 0});
    parent.transform.SetLocalRotation(90);
    parent.transform.SetLocalScale({2, 2, 1});
    GameObject& child = world.CreateObject("c", &parent);
    child.transform.SetLocalPosition({1, 0, 0});
    // The child's offset (1,0) is scaled by 2 to (2,0), turned by 90 degrees to (0,2) and moved by
    // the parent's (1,2), giving (1,4).
    Vector3 p = child.transform.Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.y, 4.0f, 1e-5);
    EXPECT_FLOAT_EQ(child.transform.Rotation(), 90.0f);
    // Setting a world position works back through the parent: (4,3) from the parent, turned back
    // to (3,-4) and halved, leaves a local position of (1.5,-2).
    child.transform.SetPosition({5, 5, 0});
    p = child.transform.Position();
    EXPECT_NEAR(p.x, 5.0f, 1e-5);
    EXPECT_NEAR(p.y, 5.0f, 1e-5);
    // Re-parenting keeps the world position by default.
    child.SetParent(nullptr);
    // Without a parent, local and world position are the same, so the local x goes from 1.5 to 5.
    EXPECT_NEAR(child.transform.LocalPosition().x, 5.0f, 1e-5);
}

}  // namespace
