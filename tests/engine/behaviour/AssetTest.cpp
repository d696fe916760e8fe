/*
 * Checks how tree documents are loaded and what happens when they are wrong. The first half parses
 * a table of faulty JSON texts: each must give a null asset and one error line that names the
 * source and the fault, and a component handed that null asset must stay inert. The second half
 * loads by path through the world's library, once with an example file that has to run and once
 * with a path that cannot be read. A log capture has to be in place before the load whose messages
 * it counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/behaviour/TreeFixture.h"
#include "tests/support/LogCapture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

struct BrokenCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold just letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* expected;  // in the error line
};

// Each text is built around one fault, because the test demands exactly one log line. The expected
// part is a fragment, so the wording around it may change. Node paths count children from zero:
// root/children[1]/children[0] is the first child of the root's second child.
const BrokenCase kBroken[] = {
    {"MalformedJson", R"({"root": {"type": "Wait")", "malformed JSON"},
    {"NotAnObject", R"([1, 2])", "not a JSON object"},
    {"NoRoot", R"({"variables": []})", "no 'root'"},
    {"UnknownTopKey", R"({"rot": {}, "root": {"type": "Wait"}})", "unknown key 'rot'"},
    {"UnknownTask", R"({"root": {"type": "Wandr"}})", "root (Wandr): unknown task 'Wandr'"},
    {"UnknownNestedTask",
     R"({"root": {"type": "Selector", "children": [{"type": "Wait"}, {"type": "Sequence",
         "children": [{"type": "Fly"}]}]}})",
     "root/children[1]/children[0] (Fly): unknown task 'Fly'"},
    {"UnknownVariable",
     R"({"variables": [{"name": "speed", "type": "Float"}],
         "root": {"type": "SetFloat", "bind": {"variable": "sped"}}})",
     "bound to unknown variable 'sped'"},
    {"VariableOfTheWrongType",
     R"({"variables": [{"name": "alarm", "type": "Bool"}],
         "root": {"type": "SetFloat", "bind": {"variable": "alarm"}}})",
     "variable 'alarm' is a Bool but field 'variable' needs Float"},
    {"UnknownVariableType",
     R"({"variables": [{"name": "x", "type": "Flot"}], "root": {"type": "Wait"}})",
     "unknown type 'Flot'"},
    {"DuplicateVariable",
     R"({"variables": [{"name": "x", "type": "Int"}, {"name": "x", "type": "Bool"}],
         "root": {"type": "Wait"}})",
     "declared twice"},
    {"InitialValueOfTheWrongType",
     R"({"variables": [{"name": "x", "type": "Int", "value": "three"}], "root": {"type": "Wait"}})",
     "does not fit type Int"},
    {"UnknownField", R"({"root": {"type": "Wait", "params": {"secnds": 2}}})", "no field 'secnds'"},
    {"ConstantOfTheWrongType", R"({"root": {"type": "Wait", "params": {"seconds": "long"}}})",
     "field 'seconds' must be a number"},
    {"UnknownEnumName",
     R"({"root": {"type": "CompareFloat", "params": {"comparison": "Smaller"}}})",
     "must be one of Less, LessOrEqual"},
    {"BindingAPlainField",
     R"({"variables": [{"name": "b", "type": "Bool"}],
         "root": {"type": "IsBool", "bind": {"value": "b"}}})",
     "field 'value' is not a shared variable"},
    {"DecoratorWithoutChild", R"({"root": {"type": "Inverter"}})", "needs a 'child'"},
    {"CompositeWithoutChildren", R"({"root": {"type": "Sequence"}})", "needs a list 'children'"},
    {"AbortOnATask", R"({"root": {"type": "Wait", "abort": "Self"}})", "a task has no 'abort'"},
    {"UnknownAbort", R"({"root": {"type": "Selector", "abort": "Lower", "children": []}})",
     "'abort' must be None, Self, LowerPriority or Both"},
    {"UnknownDecoratorParameter",
     R"({"root": {"type": "Repeater", "params": {"times": 2}, "child": {"type": "Wait"}}})",
     "no parameter 'times'"},
};

class BrokenAssetTest : public TreeFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenAssetTest, LogsOneReadableErrorAndLeavesAnInertTree) {
    const BrokenCase& c = GetParam();
    // Created before Parse, since the error is logged during that call.
    LogCapture log;
    auto asset = BehaviorTreeAsset::Parse(c.text, "broken.json", Registry());
    EXPECT_EQ(asset, nullptr);
    // An ASSERT, because the checks below index the first line. The exact count also rules out
    // follow-up errors caused by the same fault.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].tag, "Behaviour");
    EXPECT_NE(log.Lines()[0].message.find("broken.json"), std::string::npos)
        << log.Lines()[0].message;
    EXPECT_NE(log.Lines()[0].message.find(c.expected), std::string::npos) << log.Lines()[0].message;

    // asset is null here. The component has to accept that and do nothing, both over whole frames
    // and when ticked directly.
    BehaviorTree& tree = Tree(asset);
    EXPECT_FALSE(tree.IsValid());
    run.Frames(3);
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ(tree.Tick(), TaskStatus::Inactive);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenAssetTest, ::testing::ValuesIn(kBroken),
                         [](const auto& p) { return std::string(p.param.name); });

class TreeFileTest : public TreeFixture {
protected:
    // The root belongs to this world's library and has to be set before a component is given a
    // relative path.
    TreeFileTest() { BehaviorTreeLibrary::Of(world).SetAssetRoot(DUSKTOWN_TEST_ASSETS); }
};

TEST_F(TreeFileTest, TheExampleGuardRunsToItsPostWhenTheAlarmGoesOff) {
    GameObject& guard = world.CreateObject("guard");
    auto& tree = guard.AddComponent<BehaviorTree>("behaviours/example_guard.json");
    // Stops the test if the file did not load, since Asset() is dereferenced next.
    ASSERT_TRUE(tree.IsValid());
    EXPECT_EQ(tree.Asset()->Name(), "example_guard");
    // The speed has to read 1 before the alarm is set, so that the 3 found one frame later is the
    // alarm's effect.
    run.Frames(5);
    ASSERT_NE(tree.GetVariable<float>("speed"), nullptr);
    EXPECT_FLOAT_EQ(tree.GetVariable<float>("speed")->Value(), 1.0f);
    tree.SetVariableValue("alarm", true);
    run.Frames(1);
    EXPECT_FLOAT_EQ(tree.GetVariable<float>("speed")->Value(), 3.0f)
        << "the alarm interrupts the stroll's wait within the same frame";
}

TEST_F(TreeFileTest, AMissingOrBrokenFileIsReportedOnceForAllItsUsers) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // All three ask for the same path. Each ends up invalid, but the failure is logged once,
        // and the frame run afterwards must not add a line either.
        auto& tree =
            world.CreateObject("zombie").AddComponent<BehaviorTree>("behaviours/none.json");
        EXPECT_FALSE(tree.IsValid());
    }
    run.Frames(1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find("cannot read"), std::string::npos);
}

}  // namespace
