/*
 * Follows trigger pairs from the step that forms them to the leave that ends them, through moves,
 * scaling, layer changes, disabling and destruction. Recorder components write each callback to a
 * shared log, which the tests clear before the action they want to judge and read afterwards.
 * Enters are expected from a physics step, so a test runs frames after moving something. Leaves
 * caused by deactivating or disabling are expected at once, and those caused by destruction at the
 * end of the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"

using namespace dusk;

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kRangeLayer = PhysicsWorld::kIgnoreQueriesLayer;
constexpr Collider2D::Definition kStaticTrigger{.isTrigger = true, .isStatic = true};

// Shared by the recorders of all tests, so it must be emptied before each use; the fixture does so
// in SetUp, and the test without the fixture does it itself.
std::vector<std::string> gLog;

// Writes "<own object>+<other object>" on enter and "<own>-<other>" on leave.
class Recorder : public Component, public TriggerListener {
public:
    // Optional hook that runs after the line is logged, so whatever it triggers appears later in
    // the log.
    std::function<void(Collider2D&)> onEnter;
    void OnTriggerEnter2D(Collider2D& other) override {
        gLog.push_back(GetGameObject().Name() + "+" + other.GetGameObject().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        gLog.push_back(GetGameObject().Name() + "-" + other.GetGameObject().Name());
    }
};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }

    // The collider is neither static nor a trigger unless a test changes it, so it needs a trigger
    // on the other side to form a pair.
    CircleCollider2D& Zombie(const std::string& name, Vector2 at) {
        GameObject& o = world.CreateObject(name);
        o.tag = "Enemy";
        o.layer = kEnemyLayer;
        o.transform.SetPosition(at);
        o.AddComponent<Recorder>();
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = 0.2f;
        return c;
    }
    // Static and a trigger, on the layer that default queries skip. Its Recorder gives the range
    // side its own lines in the log.
    CircleCollider2D& Range(const std::string& name, Vector2 at, float radius) {
        GameObject& o = world.CreateObject(name);
        o.layer = kRangeLayer;
        o.transform.SetPosition(at);
        o.AddComponent<Recorder>();
        return o.AddComponent<CircleCollider2D>(radius, kStaticTrigger);
    }
    void MoveTo(Collider2D& c, Vector2 p) { c.GetTransform().SetPosition(p); }

    World world;
    FixedStepRunner run{world, 1.0 / 30.0};
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, MovingCircleEntersAndLeavesStaticTriggerOnBothSides) {
    auto& zombie = Zombie("z", {5, 0});
    auto& range = Range("t", {0, 0}, 1.0f);
    run.Frames(2);
    EXPECT_TRUE(gLog.empty());

    MoveTo(zombie, {0.9f, 0});  // circles overlap by 0.1
    run.Frames(1);
    ASSERT_EQ(gLog.size(), 2u);
    // Compared as multisets because this test does not fix which side hears first.
    EXPECT_EQ((std::multiset<std::string>(gLog.begin(), gLog.end())),
              (std::multiset<std::string>{"t+z", "z+t"}));
    EXPECT_TRUE(range.IsTouching(zombie));
    EXPECT_TRUE(zombie.IsTouching(range));

    gLog.clear();
    // The centre is now sqrt(0.09 + 0.04) = 0.36 from the middle, still well inside the radius of
    // 1.
    MoveTo(zombie, {0.3f, 0.2f});
    run.Frames(3);
    EXPECT_TRUE(gLog.empty()) << "staying inside reports nothing";

    MoveTo(zombie, {1.25f, 0});  // just clear: 1.25 > 1 + 0.2
    run.Frames(1);
    EXPECT_EQ((std::multiset<std::string>(gLog.begin(), gLog.end())),
              (std::multiset<std::string>{"t-z", "z-t"}));
    EXPECT_TRUE(range.Touching().empty());
}

TEST_F(TriggerTest, StaticShapesNeverMeetEachOther) {
    auto& range = Range("t", {0, 0}, 1.0f);
    GameObject& hut = world.CreateObject("h");
    hut.AddComponent<Recorder>();
    // Overlaps the range from the start, so only the static flag on both sides keeps them from
    // pairing.
    auto& wall = hut.AddComponent<BoxCollider2D>(Vector2{1, 1}, kStaticTrigger);
    run.Frames(2);
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(range.IsTouching(wall));

    // Changed while in the world, the shape is filed again and its pairs judged anew.
    wall.SetStatic(false);
    run.Frames(1);
    EXPECT_EQ((std::multiset<std::string>(gLog.begin(), gLog.end())),
              (std::multiset<std::string>{"t+h", "h+t"}));
    gLog.clear();
    // Making it static again must end the running pair with a leave on both sides, not merely stop
    // new pairs.
    wall.SetStatic(true);
    run.Frames(1);
    EXPECT_EQ((std::multiset<std::string>(gLog.begin(), gLog.end())),
              (std::multiset<std::string>{"t-h", "h-t"}));
    EXPECT_EQ(PhysicsWorld::Of(world).PairCount(), 0);
}

TEST_F(TriggerTest, ShapeFollowsScaleOfItsParent) {
    // The zombie's near edge is at 1.5 - 0.2 = 1.3, outside the unscaled radius of 1 but inside
    // the scaled one of 1.5.
    auto& zombie = Zombie("z", {1.5f, 0});
    GameObject& tower = world.CreateObject("tower");
    auto& range = Range("t", {0, 0}, 1.0f);
    range.GetGameObject().SetParent(&tower);
    run.Frames(1);
    EXPECT_TRUE(gLog.empty());
    // Only the parent changes, so the range must notice a scale it inherits.
    tower.transform.SetLocalScale({1.5f, 1.5f, 1});
    run.Frames(1);
    EXPECT_TRUE(range.IsTouching(zombie));
    EXPECT_FLOAT_EQ(range.WorldRadius(), 1.5f);
    tower.transform.SetLocalScale({1, 1, 1});
    run.Frames(1);
    EXPECT_FALSE(range.IsTouching(zombie));
}

// Every way a shape can leave the world owes both sides a leave, at once.
TEST(Trigger, LeaveWhenAShapeGoesAway) {
    struct Case {
        const char* name;
        std::function<void(Collider2D& zombie, Collider2D& range)> act;
        bool deferred;  // destroys happen at the end of the frame
        // The order matters here: the side that stays is told first, then the side that goes. When
        // the zombie goes, t-z comes first; when the range goes, z-t does.
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"zombie deactivated",
         [](Collider2D& z, Collider2D&) { z.GetGameObject().SetActive(false); },
         false,
         {"t-z", "z-t"}},
        {"zombie collider disabled",
         [](Collider2D& z, Collider2D&) { z.SetEnabled(false); },
         false,
         {"t-z", "z-t"}},
        {"zombie destroyed",
         [](Collider2D& z, Collider2D&) { World::Current().Destroy(&z.GetGameObject()); },
         true,
         {"t-z", "z-t"}},
        {"zombie collider destroyed",
         [](Collider2D& z, Collider2D&) { World::Current().Destroy(&z); },
         true,
         {"t-z", "z-t"}},
        {"range parent deactivated",
         [](Collider2D&, Collider2D& r) { r.GetGameObject().Parent()->SetActive(false); },
         false,
         {"z-t", "t-z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLog.clear();
        // A new world for each case, since the actions deactivate or destroy parts of it.
        World w;
        FixedStepRunner frames(w);
        GameObject& tower = w.CreateObject("tower");
        auto& zombie = [&]() -> CircleCollider2D& {
            GameObject& o = w.CreateObject("z");
            o.AddComponent<Recorder>();
            return o.AddComponent<CircleCollider2D>();
        }();
        // A child of the tower, so that the last case can switch it off through its parent.
        GameObject& r = w.CreateObject("t", &tower);
        r.AddComponent<Recorder>();
        auto& range = r.AddComponent<CircleCollider2D>(0.5f, kStaticTrigger);
        frames.Frames(1);
        // Without a running pair there would be no leave to check, so the case stops here.
        ASSERT_TRUE(range.IsTouching(zombie));
        gLog.clear();
        c.act(zombie, range);
        if (c.deferred) {
            // The destroy call itself must report nothing; the leaves come with the frame that
            // follows.
            EXPECT_TRUE(gLog.empty());
            frames.Frames(1);
        }
        EXPECT_EQ(gLog, c.expected);
        gLog.clear();
        frames.Frames(2);
        EXPECT_TRUE(gLog.empty()) << "no second leave, no callback after destruction";
    }
}

TEST_F(TriggerTest, PooledZombieReturnsAndEntersAgain) {
    auto& zombie = Zombie("z", {0, 0});
    auto& range = Range("t", {0, 0}, 1.0f);
    run.Frames(1);
    zombie.GetGameObject().SetActive(false);
    EXPECT_TRUE(range.Touching().empty());
    // Moved while inactive, to a place still inside the range, so coming back must form a new
    // pair.
    MoveTo(zombie, {0.5f, 0});
    gLog.clear();
    zombie.GetGameObject().SetActive(true);
    EXPECT_TRUE(gLog.empty()) << "the enter comes with the next physics step";
    run.Frames(1);
    EXPECT_EQ(gLog.size(), 2u);
    EXPECT_TRUE(range.IsTouching(zombie));
}

TEST_F(TriggerTest, DestroyedListenerIsNeverCalled) {
    auto& zombie = Zombie("z", {0, 0});
    auto& range = Range("t", {0, 0}, 1.0f);
    run.Frames(1);
    // Only the listener goes; the range's collider stays and its pair goes on. The frame that
    // follows carries out the destruction before the log is cleared.
    world.Destroy(range.GetGameObject().GetComponent<Recorder>());
    run.Frames(1);
    gLog.clear();
    MoveTo(zombie, {5, 0});
    run.Frames(1);
    EXPECT_EQ(gLog, (Lines{"z-t"}));
}

TEST_F(TriggerTest, ListenerThatHidesTheZombieOnEnterSendsOneLeave) {
    auto& zombie = Zombie("z", {5, 0});
    auto& range = Range("t", {0, 0}, 1.0f);
    range.GetGameObject().GetComponent<Recorder>()->onEnter = [](Collider2D& other) {
        other.GetGameObject().SetActive(false);
    };
    // Seen from the zombie, other is the range, so this hook hides the range. Both hooks are set
    // because either side may be called first.
    zombie.GetGameObject().GetComponent<Recorder>()->onEnter = [](Collider2D& other) {
        other.GetGameObject().SetActive(false);
    };
    run.Frames(1);
    MoveTo(zombie, {0, 0});
    run.Frames(1);
    // Whichever side hears first hides the other; the side that never heard the
    // enter hears no leave either, so every list stays consistent.
    ASSERT_EQ(gLog.size(), 2u);
    EXPECT_EQ(gLog[0].substr(1, 1), "+");
    // Names the same two objects in the same order: after "t+z" the second line must be "t-z", and
    // after "z+t" it must be "z-t".
    EXPECT_EQ(gLog[1], gLog[0].substr(0, 1) + "-" + gLog[0].substr(2));
    EXPECT_TRUE(range.Touching().empty());
    EXPECT_TRUE(zombie.Touching().empty());
}

TEST_F(TriggerTest, LayerMatrixKeepsZombiePairsFromForming) {
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    // Set before any zombie exists, so that no zombie pair can form in the first step.
    physics.SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
    std::vector<CircleCollider2D*> zombies;
    for (int i = 0; i < 5; ++i) {
        // The centres span only 0.2 while two radii add up to 0.4, so all five overlap each other
        // and only the matrix keeps them apart.
        zombies.push_back(&Zombie("z" + std::to_string(i), {0.05f * i, 0}));
        zombies.back()->isTrigger = true;  // even trigger zombies must not meet each other
    }
    Range("t", {0, 0}, 1.0f);
    Zombie("plain", {0, 0.05f});  // neither side a trigger: never a pair
    run.Frames(1);
    // Five trigger zombies and the plain one each meet the range, and nothing else meets.
    EXPECT_EQ(physics.PairCount(), 6);
    for (auto* z : zombies) EXPECT_EQ(z->Touching().size(), 1u);

    gLog.clear();
    physics.SetLayerCollision(kEnemyLayer, kRangeLayer, false);
    run.Frames(1);
    // Six pairs with two listeners each make 12 lines.
    EXPECT_EQ(gLog.size(), 12u) << "every zombie-range pair leaves when the matrix parts them";
    EXPECT_EQ(physics.PairCount(), 0);

    gLog.clear();
    physics.SetLayerCollision(kEnemyLayer, kRangeLayer, true);
    zombies[0]->GetGameObject().layer = 9;  // layer changes are picked up at the next step
    // Parts layer 9 from every layer, itself included, so the moved zombie can meet nothing.
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer)
        physics.SetLayerCollision(9, layer, false);
    run.Frames(1);
    // The other five zombies enter again, with two lines each.
    EXPECT_EQ(gLog.size(), 10u);
    EXPECT_TRUE(zombies[0]->Touching().empty());
}

TEST_F(TriggerTest, ColliderReadsTagAndLayerOfItsObject) {
    auto& zombie = Zombie("z", {0, 0});
    EXPECT_EQ(zombie.Tag(), "Enemy");
    EXPECT_TRUE(zombie.CompareTag("Enemy"));
    // Layer and tag were set on the game object in Zombie, before the collider was added.
    EXPECT_EQ(zombie.Layer(), kEnemyLayer);
}

}  // namespace
