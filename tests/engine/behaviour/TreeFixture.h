/*
 * Gives behaviour tree tests a world of their own and a short path from JSON to a ticking tree.
 * Asset wraps a root node in a full document and loads it, Tree puts the asset on a new object,
 * and TickTrace ticks it and hands back what the test tasks wrote.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "tests/engine/behaviour/TestTasks.h"

namespace dusk::test {

/// A World with the test tasks registered and one object per tree.
class TreeFixture : public ::testing::Test {
protected:
    // The trace is a global that outlives each fixture, and the task types must be registered
    // before Asset loads a document naming them.
    TreeFixture() {
        gTrace.clear();
        RegisterTestTasks(Registry());
    }

    TaskRegistry& Registry() { return BehaviorTreeLibrary::Of(world).Registry(); }

    std::shared_ptr<const BehaviorTreeAsset> Asset(
        nlohmann::json root, nlohmann::json variables = nlohmann::json::array(),
        bool restart = true) {
        nlohmann::json doc = {{"name", "test"},
                              {"restartWhenComplete", restart},
                              {"variables", std::move(variables)},
                              {"root", std::move(root)}};
        return BehaviorTreeAsset::FromJson(doc, "test", Registry());
    }

    // Each call makes another object, so several trees can run from one asset.
    BehaviorTree& Tree(std::shared_ptr<const BehaviorTreeAsset> asset) {
        GameObject& o = world.CreateObject("character");
        return o.AddComponent<BehaviorTree>(std::move(asset));
    }

    /// Ticks once by hand and returns the trace of that tick.
    std::string TickTrace(BehaviorTree& tree, TaskStatus* result = nullptr) {
        gTrace.clear();
        TaskStatus r = tree.Tick();
        if (result) *result = r;
        return gTrace;
    }

    // Declared before run, whose initialiser uses it.
    World world;
    FixedStepRunner run{world, 0.1};
};

}  // namespace dusk::test
