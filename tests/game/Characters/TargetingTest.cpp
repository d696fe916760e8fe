/*
 * Tests how a zombie comes by its target: the choice along a priority list, the wander point when
 * there is nothing to find, the new choice after a death, the switch to a wall and the range
 * condition. Most tests start the game, remove the farmers or buildings that would compete, then
 * place their own. Some call the task's functions directly, others step frames so that the
 * zombie's own behaviour tree does the choosing. The last one ticks a small tree parsed from JSON.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/BehaviorTreeAsset.h"
#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/behaviour/TransformRef.h"
#include "game/Characters/Tasks/EnemyFindTarget.h"
#include "tests/game/Characters/WaveFixture.h"

namespace wave_test {

namespace {

// Wraps a Build call: a refused placement comes back as null and stops the test here, before
// anything dereferences it.
Building& Active(Building* b) {
    if (!b) throw std::runtime_error("the building could not be placed");
    b->SetState(BuildingState::Active);
    return *b;
}

}  // namespace

class TargetingTest : public WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        // Added before StartGame reads the document; the wall check test spawns kind 3 and needs
        // it to move by air.
        document["game_data"]["enemies"].push_back(Record(3, 3, 11, 10));  // a jet man
    }
    // Needs a started game. The farmers are switched off, not removed, so the manager's list keeps
    // its length.
    void NoFarmers() {
        for (const Ref<Farmer>& f : WorkerManager::Instance->farmers)
            if (f) f->GetGameObject().SetActive(false);
    }
};

TEST_F(TargetingTest, ThePriorityListFallsThroughToTheNextKindAndItsChaseFlag) {
    StartGame();
    NoFarmers();
    ClearTown();
    Building& tower = Active(Town().BuildTower(Spot(-1, -1), 1, false));
    Enemy& e = Spawn(1, {-3, -3, 0});
    // No farmer is active, so the second entry supplies both the target and the false flag.
    e.targetPriorities = {{TargetPriority::Farmer, true}, {TargetPriority::Tower, false}};
    EXPECT_EQ(EnemyFindTarget::Choose(e), &tower);
    EXPECT_FALSE(e.canChaseTarget);
    // Neither entry finds anything, yet the flag turns from the false left by the first choice to
    // true.
    e.targetPriorities = {{TargetPriority::Hut, true}, {TargetPriority::None, true}};
    EXPECT_EQ(EnemyFindTarget::Choose(e), nullptr);
    EXPECT_TRUE(e.canChaseTarget) << "the flag of the last entry looked at";
}

TEST_F(TargetingTest, WithNothingToFindAZombieWandersTowardsTheTownInStepsOfThree) {
    StartGame();
    const Vector3 c = Town().GetTownCenter(true);
    for (int i = 0; i < 20; ++i) {
        // From 20 units out the step is a full 3; at the centre it may be shorter, so only upper
        // bounds hold there.
        const Vector3 far = EnemyFindTarget::WanderPoint({20, 0, 0});
        EXPECT_NEAR(Vector3::Distance(far, {20, 0, 0}), 3.0f, 1e-4f);
        const Vector3 near = EnemyFindTarget::WanderPoint(c);
        EXPECT_LE(std::abs(near.x - c.x), 5.0f);
        EXPECT_LE(std::abs(near.y - c.y), 5.0f);
        EXPECT_LE(Vector3::Distance(near, c), 3.0f + 1e-4f);
    }
}

TEST_F(TargetingTest, AZombieWhoseTargetDiesChoosesAgainAtOnce) {
    StartGame();
    NoFarmers();
    Enemy& e = Spawn(1, {0, 4, 0});
    run->Frames(2);
    Targetable* first = e.target.Get();
    ASSERT_NE(first, nullptr);
    first->Die();
    run->Frames(2);
    ASSERT_TRUE(e.target);
    EXPECT_NE(e.target.Get(), first);
    EXPECT_FALSE(e.target->Died());
}

TEST_F(TargetingTest, OnlyGroundZombiesCheckForWalls) {
    StartGame();
    NoFarmers();
    Enemy& ground = Spawn(1, {0, 4, 0});
    Enemy& air = Spawn(3, {0, -4, 0});
    ASSERT_EQ(air.enemyMovement, EnemyMovement::Air);
    run->Frames(1);
    EXPECT_TRUE(ground.walledCheck.IsPending());
    EXPECT_FALSE(air.walledCheck.IsPending());
    // The air zombie has a target too, so a missing target is not why its check stays idle.
    ASSERT_TRUE(air.target);
}

TEST_F(TargetingTest, AWalledInTargetGivesWayToAWall) {
    StartGame();
    NoFarmers();
    ClearTown();
    Building& hut = Active(Town().BuildHut(Spot(0, 0), false));
    // Eight walls close the ring round the hut at (0, 0).
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            if (x || y) Active(Town().BuildWall(Spot(x, y), false));
    run->Frames(2);
    Enemy& e = Spawn(1, {0, 3.5f, 0});
    e.targetPriorities = {{TargetPriority::Hut, true}, {TargetPriority::Building, false}};
    // The restart makes the tree choose with the list just set.
    e.GetComponent<BehaviorTree>()->RestartTree();
    run->Frames(1);
    ASSERT_EQ(e.target.Get(), &hut);
    Seconds(0.4);
    ASSERT_TRUE(e.target);
    // GetComponent gives null for a target that is no wall, and the target itself is known not to
    // be null.
    EXPECT_EQ(e.target->GetComponent<Wall>(), e.target.Get()) << "a wall now";
    EXPECT_LT(Vector3::PlanarDistance(e.target->GetTransform().Position(), {0, 0.77f, 0}), 0.01f)
        << "the wall between the zombie and the hut";
    EXPECT_FALSE(e.canChaseTarget);
}

TEST_F(TargetingTest, TargetAtRangeAcceptsAnythingInsideTheRange) {
    StartGame();
    auto& library = BehaviorTreeLibrary::Of(*world);
    auto asset = BehaviorTreeAsset::Parse(R"({"name": "reach", "variables": [
            {"name": "target", "type": "Transform"}],
        "root": {"type": "TargetAtRange", "bind": {"target": "target"},
                 "params": {"attackRange": 0.4, "distanceToTarget": 0.1}}})",
                                          "test", library.Registry());
    ASSERT_TRUE(asset);
    struct Case {
        float distance;
        TaskStatus result;
    } cases[] = {
        {0.39f, TaskStatus::Success}, {0.41f, TaskStatus::Failure}, {0.0f, TaskStatus::Success}};
    GameObject& goal = world->CreateObject("Goal");
    GameObject& zombie = world->CreateObject("Zombie");
    auto& tree = zombie.AddComponent<BehaviorTree>(asset);
    tree.SetVariableValue("target", TransformRef(goal));
    for (const Case& c : cases) {
        zombie.transform.SetPosition({c.distance, 0, 0});
        // Each case starts afresh. Distance 0 succeeds and so does 0.39, so distanceToTarget of
        // 0.1 is no lower or upper limit.
        tree.RestartTree();
        EXPECT_EQ(tree.Tick(), c.result) << c.distance;
    }
}

}  // namespace wave_test
