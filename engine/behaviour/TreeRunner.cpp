// Building an instance, the tick, and the shortcut over the running path.
// How each kind of node runs is in TreeRunnerNodes.cpp.
#include "engine/behaviour/TreeRunner.h"

#include "engine/behaviour/Blackboard.h"

namespace dusk {
namespace {

// Turns a tree asset into live tasks and node states, then advances them tick by tick. A tick runs
// from the root when the root is idle or the shortcut is off; otherwise it asks the watched
// conditions again and updates the deepest running node, climbing towards the root once something
// finishes. The watch list is derived from node state, so it is rebuilt when _pathChanged is set.
// Stopping bumps _epoch, which lets a tick notice that a task it called has stopped the tree.
bool IsFinished(TaskStatus s) {
    return s == TaskStatus::Success || s == TaskStatus::Failure;
}

}  // namespace

TreeRunner::~TreeRunner() {
    Clear();
}

void TreeRunner::Build(std::shared_ptr<const BehaviorTreeAsset> asset, BehaviorTree& tree,
                       GameObject& owner, Blackboard& variables) {
    // The old instance goes first, so a null or empty asset leaves the runner unbuilt rather than
    // on its previous tree.
    Clear();
    if (!asset || asset->Nodes().empty()) return;
    _asset = std::move(asset);
    // These point into the asset's own arrays and stay valid because _asset shares its ownership
    // until Clear.
    _nodes = _asset->Nodes().data();
    _children = _asset->ChildIndices().data();
    _positions = _asset->Positions().data();
    const size_t count = _asset->Nodes().size();
    _state.assign(count, NodeState{});
    _nodeTask.assign(count, nullptr);
    _watches.clear();
    _watches.reserve(count);  // a condition is watched at most once
    _pathChanged = true;

    std::vector<SharedVariableBase*> vars;
    // Kept in the asset's variable order, so a setting's variable index selects its entry
    // directly; a null entry leaves the field unbound.
    for (const TreeVariable& v : _asset->Variables()) vars.push_back(variables.Find(v.name));

    for (const TreeLeaf& leaf : _asset->Leaves()) {
        std::unique_ptr<Task> task = leaf.type->create();
        task->_owner = &owner;
        task->_tree = &tree;
        for (const TreeFieldSetting& s : leaf.settings) {
            const TaskField& field = leaf.type->fields[s.field];
            if (s.variable < 0) {
                field.read(*task, s.value);
            } else if (SharedVariableBase* v = vars[s.variable]) {
                field.shared(*task)->BindTo(*v);
            }
        }
        _tasks.push_back(std::move(task));
    }
    for (size_t i = 0; i < count; ++i)
        if (_nodes[i].leaf >= 0) _nodeTask[i] = _tasks[_nodes[i].leaf].get();
    // A separate pass, so every task is already made, configured and bound when the first OnAwake
    // runs.
    for (auto& task : _tasks) task->OnAwake();
}

void TreeRunner::Clear() {
    // Must come first: ending the running tasks still needs the tasks, node states and asset
    // arrays released below.
    Stop();
    _tasks.clear();
    _nodeTask.clear();
    _state.clear();
    _watches.clear();
    _asset.reset();
    _nodes = nullptr;
    _children = nullptr;
    _positions = nullptr;
    _lastStatus = TaskStatus::Inactive;
}

void TreeRunner::Reset() {
    Stop();
    _watches.clear();
    _pathChanged = true;
    _lastStatus = TaskStatus::Inactive;
}

// Node states are left alone, so starting a paused tree continues its running branch.
void TreeRunner::Start() {
    if (!_asset) return;
    _running = true;
    _paused = false;
}

void TreeRunner::Stop() {
    // Bumped before any OnEnd runs, so tick frames further up the call stack see a different epoch
    // when control returns to them.
    ++_epoch;
    if (_asset && !_state.empty()) Abort(0);
    _running = false;
    _paused = false;
}

TaskStatus TreeRunner::Tick() {
    if (!_asset || !_running || _paused) return TaskStatus::Inactive;
    _ticking = true;
    const uint32_t epoch = _epoch;
    TaskStatus r = _state[0].active && _shortcut ? TickRunningPath() : Run(0);
    _ticking = false;
    // A task stopped the tree during this tick: the result no longer counts, and _lastStatus is
    // left alone.
    if (epoch != _epoch) return TaskStatus::Inactive;
    if (r != TaskStatus::Running) {
        // The root has exited; the next tick enters it afresh.
        _lastStatus = r;
        if (!_asset->RestartWhenComplete()) _running = false;
    }
    return r;
}

void TreeRunner::WatchRunningPath() {
    // The conditions CheckAborts would re-evaluate along the running path, top
    // down, in its order: a composite's own conditions (Self), then those of
    // its earlier guard siblings (LowerPriority).
    _watches.clear();
    int32_t i = 0;
    for (;;) {
        const TreeNode& n = _nodes[i];
        // A Parallel can have several running children, so the single path ends there and the
        // whole node is run each tick.
        if (n.kind == NodeKind::Task || n.kind == NodeKind::Parallel) break;
        const bool composite = n.kind == NodeKind::Sequence || n.kind == NodeKind::Selector;
        const int32_t current = composite ? _state[i].current : 0;
        const int32_t child = Child(i, current);
        if (!_state[child].active) break;  // a decorator about to restart its child
        if (composite && (n.abort == AbortType::Self || n.abort == AbortType::Both)) {
            for (int32_t q = 0; q < n.conditionCount; ++q) {
                const int32_t m = _positions[n.firstCondition + q];
                // Positions are in ascending order. With current = 2, conditions at 0 and 1 are
                // watched and the first one at 2 or later ends the scan.
                if (m >= current) break;
                const int32_t d = Child(i, m);
                if (IsFinished(_state[d].status)) _watches.push_back({d, i, -1, m});
            }
        }
        for (int32_t g = 0; composite && g < n.guardCount; ++g) {
            const int32_t j = _positions[n.firstGuard + g];
            if (j >= current) break;
            const int32_t c = Child(i, j);
            // Only a guard that has finished has an answer that could change.
            if (_state[c].active || !IsFinished(_state[c].status)) continue;
            const TreeNode& cn = _nodes[c];
            for (int32_t q = 0; q < cn.conditionCount; ++q) {
                const int32_t m = _positions[cn.firstCondition + q];
                const int32_t d = Child(c, m);
                if (IsFinished(_state[d].status)) _watches.push_back({d, i, j, m});
            }
        }
        i = child;
    }
    _resumeNode = i;
    _pathChanged = false;
}

TaskStatus TreeRunner::TickRunningPath() {
    if (_pathChanged) WatchRunningPath();
    const uint32_t epoch = _epoch;
    for (size_t w = 0; w < _watches.size(); ++w) {
        // Copied, because a task that resets the tree from OnUpdate clears _watches.
        const Watch e = _watches[w];
        NodeState& ds = _state[e.condition];
        const TaskStatus r = _nodeTask[e.condition]->OnUpdate();
        if (epoch != _epoch) return TaskStatus::Running;
        if (r == ds.status) continue;
        ds.status = r;
        ds.pending = r;
        if (e.guard < 0) {
            AbortToOwnCondition(e.owner, e.position);
        } else if (!AbortToGuard(e.owner, e.guard, e.position)) {
            // Nothing changes; the rest of that guard no longer counts this tick.
            while (w + 1 < _watches.size() && _watches[w + 1].owner == e.owner &&
                   _watches[w + 1].guard == e.guard)
                ++w;
            continue;
        }
        // Aborts are not checked again, since this tick has already asked the conditions above;
        // the changed answer is waiting in pending.
        return Climb(e.owner, RunBranch(e.owner, false));
    }
    return Climb(_resumeNode, Run(_resumeNode));
}

TaskStatus TreeRunner::Climb(int32_t i, TaskStatus r) {
    // A node that finished hands its result to its parent, which carries on as
    // it would have in a run from the root.
    const uint32_t epoch = _epoch;
    while (r != TaskStatus::Running && i != 0) {
        if (epoch != _epoch) return TaskStatus::Running;
        const int32_t parent = _nodes[i].parent;
        // Left for RunChild to collect, so the parent uses this result instead of running the
        // child again. For example, a Failure left under an Inverter makes it finish with Success.
        _state[i].pending = r;
        r = RunBranch(parent, false);
        i = parent;
    }
    return r;
}

}  // namespace dusk
