// The runner's shortcut over the running path must give exactly what running
// every tick from the root gives. Random trees of every node kind and abort
// type, driven by the same flips of their condition variables, are ticked both
// ways and their traces compared tick by tick.
#include <random>

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

// One generator feeds all the trees, so each call to Tree continues the random sequence and gives
// a new shape, while the fixed seed makes a run repeatable with the same standard library.
class RandomTrees {
public:
    explicit RandomTrees(unsigned seed) : _rng(seed) {}

    // Ids start again at n0 for each tree and are unique within it, so a trace entry names exactly
    // one leaf.
    json Tree() {
        _ids = 0;
        return Node(0);
    }

private:
    // Gives 0 to n - 1, both included; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }

    // One leaf in three is a probe whose answer follows a variable; the others are scripts with
    // one to four random answers, the last of which repeats.
    json Leaf() {
        std::string id = "n" + std::to_string(_ids++);
        if (Pick(3) == 0) {
            static const char* vars[] = {"a", "b", "c"};
            return {{"type", "Probe"},
                    {"params", {{"id", id}}},
                    {"bind", {{"variable", vars[Pick(3)]}}}};
        }
        std::string results;
        for (int i = 0, n = 1 + Pick(4); i < n; ++i) results += "SFR"[Pick(3)];
        return {{"type", "Script"}, {"params", {{"id", id}, {"results", results}}}};
    }

    // The root is not a leaf, and depth 4 holds nothing but leaves, which bounds the recursion. Of
    // the ten kinds, 0-2 make a Sequence, 3-5 a Selector, 6 a Parallel and 7-9 a decorator.
    json Node(int depth) {
        if (depth >= 4 || (depth > 0 && Pick(3) == 0)) return Leaf();
        int kind = Pick(10);
        if (kind < 6) {
            static const char* aborts[] = {"None", "Self", "LowerPriority", "Both"};
            std::vector<json> children;
            for (int i = 0, n = 1 + Pick(4); i < n; ++i) children.push_back(Node(depth + 1));
            return {{"type", kind < 3 ? "Sequence" : "Selector"},
                    {"abort", aborts[Pick(4)]},
                    {"children", children}};
        }
        if (kind == 6) {
            std::vector<json> children;
            for (int i = 0, n = 1 + Pick(3); i < n; ++i) children.push_back(Node(depth + 1));
            return {{"type", "Parallel"},
                    {"params",
                     {{"successPolicy", Pick(2) ? "One" : "All"},
                      {"failurePolicy", Pick(2) ? "One" : "All"}}},
                    {"children", children}};
        }
        static const char* decorators[] = {"Inverter",     "Repeater",      "UntilFailure",
                                           "UntilSuccess", "ReturnSuccess", "ReturnFailure"};
        const char* type = decorators[Pick(6)];
        json d = {{"type", type}, {"child", Node(depth + 1)}};
        // The comparison goes through std::string because type is a plain pointer. The count runs
        // from 0 to 3, so zero is tried as well.
        if (std::string(type) == "Repeater") d["params"] = {{"count", Pick(4)}};
        return d;
    }

    std::mt19937 _rng;
    int _ids = 0;
};

class ShortcutTest : public TreeFixture {};

TEST_F(ShortcutTest, TicksExactlyLikeRunningFromTheRoot) {
    // The names must match those Leaf binds its probes to.
    json vars = json::array({{{"name", "a"}, {"type", "Bool"}, {"value", false}},
                             {{"name", "b"}, {"type", "Bool"}, {"value", true}},
                             {{"name", "c"}, {"type", "Bool"}, {"value", false}}});
    RandomTrees trees(20240611u);
    // Flips have their own generator, so changing how trees are built does not shift the sequence
    // of flips.
    std::mt19937 flips(7u);
    for (int t = 0; t < 300; ++t) {
        json root = trees.Tree();
        auto asset = Asset(root, vars);
        ASSERT_NE(asset, nullptr);
        BehaviorTree& fast = Tree(asset);
        BehaviorTree& slow = Tree(asset);
        // Only this tree gives up the shortcut; the other keeps the runner's default. Both share
        // one asset.
        slow.Runner().SetShortcutRunningPath(false);
        for (int tick = 0; tick < 40; ++tick) {
            if (flips() % 3 == 0) {
                const char* name = std::array{"a", "b", "c"}[flips() % 3];
                // The new value is worked out once and written to both trees before either ticks,
                // so their inputs stay equal.
                bool v = !fast.GetVariable<bool>(name)->Value();
                fast.SetVariableValue(name, v);
                slow.SetVariableValue(name, v);
            }
            TaskStatus rf, rs;
            // TickTrace returns a copy of the global trace, so the second tick can clear it
            // without touching the first result.
            std::string tf = TickTrace(fast, &rf);
            std::string ts = TickTrace(slow, &rs);
            // Once the traces differ, later ticks would only repeat the mismatch, so the test
            // stops and prints the tree that caused it.
            ASSERT_EQ(tf, ts) << "tree " << t << " tick " << tick << "\n" << root.dump(1);
            ASSERT_EQ(rf, rs) << "tree " << t << " tick " << tick;
        }
        world.Destroy(&fast.GetGameObject());
        world.Destroy(&slow.GetGameObject());
        // Destroy waits for the end of a frame. Without this one, two more objects would pile up
        // in the world each round.
        run.Frames(1);
    }
}

}  // namespace
