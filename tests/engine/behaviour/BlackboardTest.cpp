/*
 * Checks the variables through which the tasks of a tree and the game exchange values. A task
 * field bound by name reads and writes the tree's variable of that name, while the game uses
 * SetVariableValue and GetVariable on the component. A component type and a task defined here show
 * that a game can add its own types, once they are registered and before a document using them is
 * parsed.
 */
#include <gtest/gtest.h>

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

/// A component of "the game", shared through the blackboard by reference.
struct Health : Component {
    float hp = 10.0f;
};

/// The game's own shared variable class, as the game declares SharedFarmer and friends.
struct SharedHealth : SharedVariable<Ref<Health>> {
    using SharedVariable::SharedVariable;
};

class Bite : public ActionTask {
public:
    SharedHealth victim;
    // The 1.0 holds for an unbound field; BiteTree binds damage to "bite", so 2.5 is used there.
    SharedFloat damage{1.0f};
    // The strings are the keys a document uses under "bind", as BiteTree does.
    static void DescribeFields(TaskFieldList<Bite>& f) {
        f.Add("victim", &Bite::victim).Add("damage", &Bite::damage);
    }
    TaskStatus OnUpdate() override {
        // The victim may have been destroyed since the last tick, so the reference is tested on
        // each update before hp is touched.
        if (!victim) return TaskStatus::Failure;
        victim->hp -= damage.Value();
        return TaskStatus::Success;
    }
};

class BlackboardTest : public TreeFixture {
protected:
    // Runs before any test body, because FromJson looks up both names while it reads the document.
    BlackboardTest() {
        Registry().RegisterVariableType<Ref<Health>>("Health");
        Registry().Register<Bite>("Bite");
    }
    // victim is declared without a value, since a reference can be filled only at run time. Each
    // call returns a fresh document that a test may alter.
    json BiteTree() {
        return {{"root", {{"type", "Bite"}, {"bind", {{"victim", "victim"}, {"damage", "bite"}}}}},
                {"variables",
                 {{{"name", "victim"}, {"type", "Health"}},
                  {{"name", "bite"}, {"type", "Float"}, {"value", 2.5}}}}};
    }
};

TEST_F(BlackboardTest, AGameTypeIsSharedByReferenceAndReadsAsNoneOnceDestroyed) {
    auto asset = BehaviorTreeAsset::FromJson(BiteTree(), "bite", Registry());
    ASSERT_NE(asset, nullptr);
    BehaviorTree& tree = Tree(asset);
    GameObject& farmer = world.CreateObject("farmer");
    Health& health = farmer.AddComponent<Health>();
    EXPECT_TRUE(tree.SetVariableValue("victim", Ref<Health>(health)));
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    // One bite takes the bound 2.5 from the initial 10.
    EXPECT_FLOAT_EQ(health.hp, 7.5f);

    world.Destroy(&farmer);
    // The reference is checked after a full frame has passed, so the test promises nothing about
    // the moment right after Destroy.
    run.Frames(1);
    EXPECT_EQ(tree.GetVariable<Ref<Health>>("victim")->Value(), nullptr);
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
}

TEST_F(BlackboardTest, TasksBoundToOneNameShareOneValue) {
    json doc = {
        {"variables", {{{"name", "speed"}, {"type", "Float"}, {"value", 1.0}}}},
        {"root", Node("Sequence", {{{"type", "SetFloat"},
                                    {"bind", {{"variable", "speed"}}},
                                    {"params", {{"value", 4.0}}}},
                                   {{"type", "CompareFloat"},
                                    {"bind", {{"a", "speed"}}},
                                    {"params", {{"b", 3.0}, {"comparison", "Greater"}}}}})}};
    BehaviorTree& tree = Tree(BehaviorTreeAsset::FromJson(doc, "t", Registry()));
    // SetFloat writes 4 and the comparison reads 4 > 3. With a value of its own, the second task
    // would see the initial 1 and fail.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_FLOAT_EQ(tree.GetVariable<float>("speed")->Value(), 4.0f);
}

TEST_F(BlackboardTest, ValuesTheGameWroteSurviveTheTreeBeingSetLater) {
    GameObject& zombie = world.CreateObject("zombie");
    auto& tree = zombie.AddComponent<BehaviorTree>();
    // The enemy draws its speed before any tree is set, and trees that do not
    // declare "speed" still take the write.
    EXPECT_TRUE(tree.SetVariableValue("speed", 2.5f));
    json doc = {{"variables", {{{"name", "speed"}, {"type", "Float"}, {"value", 1.0}}}},
                {"root", {{"type", "Wait"}, {"bind", {{"seconds", "speed"}}}}}};
    tree.SetAsset(BehaviorTreeAsset::FromJson(doc, "t", Registry()));
    // The declared initial value of 1 does not overwrite what the game wrote earlier.
    EXPECT_FLOAT_EQ(tree.GetVariable<float>("speed")->Value(), 2.5f);
    // The literal's type decides: 3 is an int, so the write is refused and 2.5 stays, with no
    // conversion to float.
    EXPECT_FALSE(tree.SetVariableValue("speed", 3)) << "an int is not the float variable";
    EXPECT_FLOAT_EQ(tree.GetVariable<float>("speed")->Value(), 2.5f);
}

TEST_F(BlackboardTest, ReferenceTypesCannotBeGivenConstants) {
    json doc = BiteTree();
    doc["variables"][0]["value"] = "farmer";
    EXPECT_EQ(BehaviorTreeAsset::FromJson(doc, "t", Registry()), nullptr);
}

}  // namespace
