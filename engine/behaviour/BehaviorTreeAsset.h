#pragma once
// A behaviour tree as loaded from a JSON asset (format: engine/behaviour/README.md):
// its declared shared variables and its nodes, flattened depth-first so that a
// node's subtree is the index range [node, subtreeEnd). Immutable and shared by
// every tree instance made from it; validated against a TaskRegistry when
// parsed, so an instance can always be built from it.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/TaskRegistry.h"

namespace dusk {

enum class NodeKind : uint8_t {
    Task,
    Sequence,
    Selector,
    Parallel,
    Inverter,
    Repeater,
    UntilFailure,
    UntilSuccess,
    ReturnSuccess,
    ReturnFailure
};

/// Which running branches a composite's conditions may interrupt.
enum class AbortType : uint8_t { None, Self, LowerPriority, Both };

/// Parallel: how many children must succeed (or fail) to end it.
enum class ParallelPolicy : uint8_t { One, All };

/// The kind a node "type" names; NodeKind::Task for any other name.
NodeKind NodeKindFromName(std::string_view name);
const char* NodeKindName(NodeKind kind);

/// One node, kept small: a tick walks these.
struct TreeNode {
    NodeKind kind = NodeKind::Task;
    AbortType abort = AbortType::None;
    ParallelPolicy successPolicy = ParallelPolicy::All;
    ParallelPolicy failurePolicy = ParallelPolicy::One;
    bool endOnFailure = false;  ///< Repeater: stop (Failure) when the child fails
    bool isCondition = false;   ///< a task whose class is a ConditionTask
    /// A composite with a child Sequence or Selector that aborts lower priorities.
    bool guardsLowerPriority = false;
    int32_t repeatCount = 0;  ///< Repeater: runs of the child; 0 = forever
    int32_t parent = -1;
    int32_t firstChild = 0;  ///< into BehaviorTreeAsset::ChildIndices()
    int32_t childCount = 0;
    int32_t subtreeEnd = 0;  ///< one past the last node of this subtree
    int32_t leaf = -1;       ///< tasks: index into Leaves()
    /// Composites: positions of the children that are conditions, and of those
    /// that are Sequences or Selectors aborting lower priorities, each a range
    /// of BehaviorTreeAsset::Positions(); what conditional aborts look at.
    int32_t firstCondition = 0;
    int32_t conditionCount = 0;
    int32_t firstGuard = 0;
    int32_t guardCount = 0;
};

/// A constant or binding for one field of a leaf's task.
struct TreeFieldSetting {
    int32_t field = 0;      ///< index into the task type's fields
    int32_t variable = -1;  ///< binding: index into Variables(); -1 for a constant
    nlohmann::json value;   ///< constant
};

struct TreeLeaf {
    std::shared_ptr<const TaskType> type;
    std::vector<TreeFieldSetting> settings;
};

struct TreeVariable {
    std::string name;
    VariableType type;
    nlohmann::json value;  ///< initial value; null = the type's default
};

class BehaviorTreeAsset {
public:
    /// Parses a tree. On any fault (malformed JSON, unknown task, variable or
    /// field, a value of the wrong type) logs one error line naming `source`
    /// and the node, and returns nullptr.
    static std::shared_ptr<const BehaviorTreeAsset> Parse(std::string_view text,
                                                          const std::string& source,
                                                          const TaskRegistry& registry);
    static std::shared_ptr<const BehaviorTreeAsset> FromJson(const nlohmann::json& document,
                                                             const std::string& source,
                                                             const TaskRegistry& registry);
    /// Reads and parses a file; nullptr (logged) when it cannot be read or used.
    static std::shared_ptr<const BehaviorTreeAsset> LoadFile(const std::string& path,
                                                             const TaskRegistry& registry);

    /// The "name" of the document, else its source.
    const std::string& Name() const { return _name; }
    const std::string& Source() const { return _source; }
    /// Start again from the root after the root finished (default true).
    bool RestartWhenComplete() const { return _restartWhenComplete; }
    const std::vector<TreeNode>& Nodes() const { return _nodes; }
    /// Node `i`'s "name", else its type, for logs and dumps.
    const std::string& Label(int32_t i) const { return _labels[i]; }
    const std::vector<int32_t>& ChildIndices() const { return _childIndices; }
    const std::vector<int32_t>& Positions() const { return _positions; }
    const std::vector<TreeLeaf>& Leaves() const { return _leaves; }
    const std::vector<TreeVariable>& Variables() const { return _variables; }
    /// Child `k` of node `i`.
    int32_t Child(int32_t i, int32_t k) const { return _childIndices[_nodes[i].firstChild + k]; }

private:
    friend class TreeParser;

    std::string _name;
    std::string _source;
    bool _restartWhenComplete = true;
    std::vector<TreeNode> _nodes;
    std::vector<std::string> _labels;
    std::vector<int32_t> _childIndices;
    std::vector<int32_t> _positions;
    std::vector<TreeLeaf> _leaves;
    std::vector<TreeVariable> _variables;
};

}  // namespace dusk
