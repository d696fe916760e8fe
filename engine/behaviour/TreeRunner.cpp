#include "engine/behaviour/TreeRunner.h"

#include "engine/behaviour/Blackboard.h"

namespace dusk {
namespace {

bool HasLowerPriorityAbort(AbortType a) {
    return a == AbortType::LowerPriority || a == AbortType::Both;
}
bool HasSelfAbort(AbortType a) {
    return a == AbortType::Self || a == AbortType::Both;
}
bool IsFinished(TaskStatus s) {
    return s == TaskStatus::Success || s == TaskStatus::Failure;
}

}  // namespace

TreeRunner::~TreeRunner() {
    Clear();
}

void TreeRunner::Build(std::shared_ptr<const BehaviorTreeAsset> asset, BehaviorTree& tree,
                       GameObject& owner, Blackboard& variables) {
    Clear();
    if (!asset || asset->Nodes().empty()) return;
    _asset = std::move(asset);
    _nodes = _asset->Nodes().data();
    _children = _asset->ChildIndices().data();
    _state.assign(_asset->Nodes().size(), NodeState{});
    _nodeTask.assign(_asset->Nodes().size(), nullptr);

    std::vector<SharedVariableBase*> vars;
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
    for (size_t i = 0; i < _asset->Nodes().size(); ++i)
        if (_nodes[i].leaf >= 0) _nodeTask[i] = _tasks[_nodes[i].leaf].get();
    for (auto& task : _tasks) task->OnAwake();
}

void TreeRunner::Clear() {
    Stop();
    _tasks.clear();
    _nodeTask.clear();
    _state.clear();
    _asset.reset();
    _nodes = nullptr;
    _children = nullptr;
    _lastStatus = TaskStatus::Inactive;
}

void TreeRunner::Start() {
    if (!_asset) return;
    _running = true;
    _paused = false;
}

void TreeRunner::Stop() {
    ++_epoch;
    if (_asset && !_state.empty()) Abort(0);
    _running = false;
    _paused = false;
}

TaskStatus TreeRunner::Tick() {
    if (!_asset || !_running || _paused) return TaskStatus::Inactive;
    _ticking = true;
    uint32_t epoch = _epoch;
    TaskStatus r = Run(0);
    _ticking = false;
    if (epoch != _epoch) return TaskStatus::Inactive;
    if (r != TaskStatus::Running) {
        // The root has exited; the next tick enters it afresh.
        _lastStatus = r;
        if (!_asset->RestartWhenComplete()) _running = false;
    }
    return r;
}

void TreeRunner::Enter(int32_t i) {
    NodeState& s = _state[i];
    s.active = true;
    s.current = 0;
    s.pending = TaskStatus::Inactive;
    if (Task* task = _nodeTask[i]) {
        task->OnStart();
    } else {
        for (int32_t k = 0; k < _nodes[i].childCount; ++k) {
            NodeState& c = _state[Child(i, k)];
            c.status = TaskStatus::Inactive;
            c.pending = TaskStatus::Inactive;
        }
    }
}

void TreeRunner::Exit(int32_t i, TaskStatus result) {
    NodeState& s = _state[i];
    s.active = false;
    s.status = result;
    if (Task* task = _nodeTask[i]) task->OnEnd();
}

void TreeRunner::Abort(int32_t i) {
    for (int32_t n = i; n < _nodes[i].subtreeEnd; ++n) {
        NodeState& s = _state[n];
        bool wasActive = s.active;
        s.active = false;
        s.status = TaskStatus::Inactive;
        s.pending = TaskStatus::Inactive;
        if (wasActive && _nodeTask[n]) _nodeTask[n]->OnEnd();
    }
}

TaskStatus TreeRunner::Run(int32_t i) {
    uint32_t epoch = _epoch;
    if (!_state[i].active) {
        Enter(i);
        if (epoch != _epoch) return TaskStatus::Running;
    }
    const TreeNode& n = _nodes[i];
    TaskStatus r = TaskStatus::Running;
    switch (n.kind) {
        case NodeKind::Task:
            r = _nodeTask[i]->OnUpdate();
            break;
        case NodeKind::Sequence:
            r = RunComposite(i, TaskStatus::Failure);
            break;
        case NodeKind::Selector:
            r = RunComposite(i, TaskStatus::Success);
            break;
        case NodeKind::Parallel:
            r = RunParallel(i);
            break;
        case NodeKind::Repeater:
            r = RunRepeater(i);
            break;
        case NodeKind::Inverter:
            r = Run(Child(i, 0));
            if (r == TaskStatus::Success)
                r = TaskStatus::Failure;
            else if (r == TaskStatus::Failure)
                r = TaskStatus::Success;
            break;
        case NodeKind::ReturnSuccess:
            r = Run(Child(i, 0));
            if (r != TaskStatus::Running) r = TaskStatus::Success;
            break;
        case NodeKind::ReturnFailure:
            r = Run(Child(i, 0));
            if (r != TaskStatus::Running) r = TaskStatus::Failure;
            break;
        // The child restarts on the next tick, never in the same one, so a child
        // that finishes at once cannot spin a tick forever.
        case NodeKind::UntilFailure:
            r = Run(Child(i, 0)) == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
            break;
        case NodeKind::UntilSuccess:
            r = Run(Child(i, 0)) == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Running;
            break;
    }
    if (epoch != _epoch) return TaskStatus::Running;  // stopped from inside: leave the state alone
    if (r != TaskStatus::Running) Exit(i, r);
    return r;
}

TaskStatus TreeRunner::RunComposite(int32_t i, TaskStatus stopOn) {
    NodeState& s = _state[i];
    const int32_t count = _nodes[i].childCount;
    if (s.current > 0 && s.current < count && _state[Child(i, s.current)].active) CheckAborts(i);
    uint32_t epoch = _epoch;
    for (; s.current < count; ++s.current) {
        NodeState& c = _state[Child(i, s.current)];
        TaskStatus r;
        if (c.pending != TaskStatus::Inactive) {
            r = c.pending;
            c.pending = TaskStatus::Inactive;
        } else {
            r = Run(Child(i, s.current));
            if (epoch != _epoch) return TaskStatus::Running;
        }
        if (r == TaskStatus::Running || r == stopOn) return r;
    }
    return stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

void TreeRunner::CheckAborts(int32_t i) {
    NodeState& s = _state[i];
    const int32_t running = Child(i, s.current);
    if (HasSelfAbort(_nodes[i].abort)) {
        int32_t m = Reevaluate(i, s.current);
        if (m >= 0) {
            Abort(running);
            ClearResultsAfter(i, m);
            s.current = m;
            return;
        }
    }
    // Earlier siblings are higher priority: their guards may take over.
    for (int32_t j = 0; j < s.current; ++j) {
        const int32_t c = Child(i, j);
        const TreeNode& cn = _nodes[c];
        if ((cn.kind != NodeKind::Sequence && cn.kind != NodeKind::Selector) ||
            !HasLowerPriorityAbort(cn.abort) || _state[c].active || !IsFinished(_state[c].status))
            continue;
        int32_t m = Reevaluate(c, cn.childCount);
        if (m < 0) continue;
        // A new answer that would only end the guard with the result it already
        // had (a failed sequence's condition now failing) changes nothing: keep
        // the running branch, and forget the results after it, which no longer count.
        NodeState& cond = _state[Child(c, m)];
        TaskStatus stop = cn.kind == NodeKind::Sequence ? TaskStatus::Failure : TaskStatus::Success;
        if (cond.pending == stop && _state[c].status == stop) {
            cond.pending = TaskStatus::Inactive;
            ClearResultsAfter(c, m);
            continue;
        }
        Abort(running);
        ClearResultsAfter(i, j);
        // Re-enter the guarded composite at the condition that changed; the
        // conditions before it were just confirmed, so it does not start over.
        NodeState& cs = _state[c];
        cs.active = true;
        cs.current = m;
        cs.pending = TaskStatus::Inactive;
        ClearResultsAfter(c, m);
        _state[c].status = TaskStatus::Inactive;
        s.current = j;
        return;
    }
}

int32_t TreeRunner::Reevaluate(int32_t i, int32_t limit) {
    for (int32_t k = 0; k < limit; ++k) {
        const int32_t c = Child(i, k);
        Task* task = _nodeTask[c];
        NodeState& cs = _state[c];
        if (!task || !task->IsCondition() || !IsFinished(cs.status)) continue;
        TaskStatus r = task->OnUpdate();
        if (r != cs.status) {
            cs.status = r;
            cs.pending = r;
            return k;
        }
    }
    return -1;
}

void TreeRunner::ClearResultsAfter(int32_t i, int32_t position) {
    for (int32_t k = position + 1; k < _nodes[i].childCount; ++k) {
        NodeState& c = _state[Child(i, k)];
        c.status = TaskStatus::Inactive;
        c.pending = TaskStatus::Inactive;
    }
}

TaskStatus TreeRunner::RunParallel(int32_t i) {
    const TreeNode& n = _nodes[i];
    uint32_t epoch = _epoch;
    int32_t succeeded = 0, failed = 0;
    for (int32_t k = 0; k < n.childCount; ++k) {
        const int32_t c = Child(i, k);
        TaskStatus r = _state[c].status;
        if (!IsFinished(r)) {
            r = Run(c);
            if (epoch != _epoch) return TaskStatus::Running;
        }
        if (r == TaskStatus::Success)
            ++succeeded;
        else if (r == TaskStatus::Failure)
            ++failed;
    }
    TaskStatus result = TaskStatus::Running;
    bool failedEnough =
        n.failurePolicy == ParallelPolicy::One ? failed > 0 : failed == n.childCount;
    bool succeededEnough =
        n.successPolicy == ParallelPolicy::One ? succeeded > 0 : succeeded == n.childCount;
    if (failedEnough && failed > 0)
        result = TaskStatus::Failure;
    else if (succeededEnough)
        result = TaskStatus::Success;
    else if (succeeded + failed == n.childCount)
        result = TaskStatus::Failure;
    if (result != TaskStatus::Running) {
        for (int32_t k = 0; k < n.childCount; ++k)
            if (_state[Child(i, k)].active) Abort(Child(i, k));
    }
    return result;
}

TaskStatus TreeRunner::RunRepeater(int32_t i) {
    const TreeNode& n = _nodes[i];
    TaskStatus r = Run(Child(i, 0));
    if (r == TaskStatus::Running) return r;
    NodeState& s = _state[i];
    ++s.current;
    if (n.endOnFailure && r == TaskStatus::Failure) return TaskStatus::Failure;
    if (n.repeatCount > 0 && s.current >= n.repeatCount) return TaskStatus::Success;
    return TaskStatus::Running;
}

}  // namespace dusk
