// How each kind of node runs when the tree is run from the top, and the
// conditional aborts composites apply before resuming a running child.
#include "engine/behaviour/TreeRunner.h"

namespace dusk {
namespace {

// Runs nodes recursively from a given index and applies conditional aborts. Run sends leaves to
// RunTask and other nodes to RunBranch, which enters the node if needed, runs it by kind and exits
// it once it has a final result. Parents get child results through RunChild, which first takes an
// answer left in pending by a re-evaluated condition or by Climb. Aborts work by rewriting node
// state: they interrupt the running child, forget later results and move the composite's current
// position, and the normal loop then carries on from there.
bool HasSelfAbort(AbortType a) {
    return a == AbortType::Self || a == AbortType::Both;
}
bool IsFinished(TaskStatus s) {
    return s == TaskStatus::Success || s == TaskStatus::Failure;
}

}  // namespace

void TreeRunner::Enter(int32_t i) {
    NodeState& s = _state[i];
    s.active = true;
    s.current = 0;
    s.pending = TaskStatus::Inactive;
    _pathChanged = true;
    // Called after the node is marked active, so a Stop from inside OnStart still gives this task
    // its OnEnd.
    if (Task* task = _nodeTask[i]) {
        task->OnStart();
    } else {
        // Results from an earlier run must not count as answers in this one, neither for aborts
        // nor for a Parallel's tally.
        for (int32_t k = 0; k < _nodes[i].childCount; ++k) {
            NodeState& c = _state[Child(i, k)];
            c.status = TaskStatus::Inactive;
            c.pending = TaskStatus::Inactive;
        }
    }
}

void TreeRunner::Exit(int32_t i, TaskStatus result) {
    NodeState& s = _state[i];
    // Cleared before OnEnd, so a Stop made from there does not end the task a second time.
    s.active = false;
    s.status = result;
    _pathChanged = true;
    if (Task* task = _nodeTask[i]) task->OnEnd();
}

void TreeRunner::Abort(int32_t i) {
    _pathChanged = true;
    // Nodes are stored depth first, so a subtree is the unbroken range from i up to subtreeEnd.
    // Tasks get OnEnd only if they were running, but results are forgotten throughout the range.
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
    // Leaves and branches take separate paths: a two-way test predicts far
    // better than one indirect jump over every node kind.
    return _nodes[i].kind == NodeKind::Task ? RunTask(i) : RunBranch(i, true);
}

TaskStatus TreeRunner::RunChild(int32_t c) {
    NodeState& s = _state[c];
    // A waiting answer is used once and then cleared. This keeps a condition that was just
    // re-evaluated from being updated twice in one tick.
    if (s.pending != TaskStatus::Inactive) {
        TaskStatus r = s.pending;
        s.pending = TaskStatus::Inactive;
        return r;
    }
    return Run(c);
}

TaskStatus TreeRunner::RunTask(int32_t i) {
    const uint32_t epoch = _epoch;
    Task* task = _nodeTask[i];
    // A new task gets OnStart and its first OnUpdate in the same tick, and OnEnd as well if it
    // finishes at once.
    if (!_state[i].active) {
        Enter(i);
        if (epoch != _epoch) return TaskStatus::Running;
    }
    TaskStatus r = task->OnUpdate();
    if (epoch != _epoch) return TaskStatus::Running;  // stopped from inside: leave the state alone
    if (r != TaskStatus::Running) Exit(i, r);
    return r;
}

TaskStatus TreeRunner::RunBranch(int32_t i, bool checkAborts) {
    const uint32_t epoch = _epoch;
    // A guard re-entered by AbortToGuard is already active, so it skips Enter and keeps its
    // position and the pending answer of its condition.
    if (!_state[i].active) Enter(i);
    const NodeKind kind = _nodes[i].kind;
    TaskStatus r;
    if (kind == NodeKind::Selector) {
        // The status passed is the one that ends the composite early: Success for a Selector,
        // Failure for a Sequence.
        r = RunComposite(i, TaskStatus::Success, checkAborts);
    } else if (kind == NodeKind::Sequence) {
        r = RunComposite(i, TaskStatus::Failure, checkAborts);
    } else {
        r = RunDecorator(i, kind);
    }
    if (epoch != _epoch) return TaskStatus::Running;
    if (r != TaskStatus::Running) Exit(i, r);
    return r;
}

TaskStatus TreeRunner::RunDecorator(int32_t i, NodeKind kind) {
    TaskStatus r = TaskStatus::Running;
    switch (kind) {
        case NodeKind::Parallel:
            r = RunParallel(i);
            break;
        case NodeKind::Repeater:
            r = RunRepeater(i);
            break;
        case NodeKind::Inverter:
            r = RunChild(Child(i, 0));
            if (r == TaskStatus::Success)
                r = TaskStatus::Failure;
            else if (r == TaskStatus::Failure)
                r = TaskStatus::Success;
            break;
        case NodeKind::ReturnSuccess:
            r = RunChild(Child(i, 0));
            if (r != TaskStatus::Running) r = TaskStatus::Success;
            break;
        case NodeKind::ReturnFailure:
            r = RunChild(Child(i, 0));
            if (r != TaskStatus::Running) r = TaskStatus::Failure;
            break;
        // The child restarts on the next tick, never in the same one, so a child
        // that finishes at once cannot spin a tick forever.
        case NodeKind::UntilFailure:
            r = RunChild(Child(i, 0)) == TaskStatus::Failure ? TaskStatus::Success
                                                             : TaskStatus::Running;
            break;
        case NodeKind::UntilSuccess:
            r = RunChild(Child(i, 0)) == TaskStatus::Success ? TaskStatus::Success
                                                             : TaskStatus::Running;
            break;
        case NodeKind::Task:
        case NodeKind::Sequence:
        case NodeKind::Selector:
            break;  // not decorators
    }
    return r;
}

TaskStatus TreeRunner::RunComposite(int32_t i, TaskStatus stopOn, bool checkAborts) {
    NodeState& s = _state[i];
    const int32_t count = _nodes[i].childCount;
    // Only a resumed child can be interrupted, and at position 0 there is nothing earlier to ask.
    // CheckAborts may move s.current back, and the loop below then starts from the new position.
    if (checkAborts && s.current > 0 && s.current < count && _state[Child(i, s.current)].active)
        CheckAborts(i);
    const uint32_t epoch = _epoch;
    for (; s.current < count; ++s.current) {
        TaskStatus r = RunChild(Child(i, s.current));
        if (epoch != _epoch) return TaskStatus::Running;
        // current is not advanced here, so a running child is resumed at the same position on the
        // next tick.
        if (r == TaskStatus::Running || r == stopOn) return r;
    }
    // No child gave the stopping status. A Sequence whose children all succeeded succeeds, a
    // Selector whose children all failed fails, and with no children the results are the same.
    return stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus TreeRunner::RunParallel(int32_t i) {
    const TreeNode& n = _nodes[i];
    const uint32_t epoch = _epoch;
    int32_t succeeded = 0, failed = 0;
    for (int32_t k = 0; k < n.childCount; ++k) {
        const int32_t c = Child(i, k);
        TaskStatus r = _state[c].status;
        _state[c].pending = TaskStatus::Inactive;
        // A child that has finished keeps its result and is not run again until the Parallel is
        // entered afresh.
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
    // Failure is tested before success, so it wins when both policies are met. The failed > 0 test
    // matters with no children, where 0 == childCount would otherwise count as failing. If neither
    // policy is met but all have finished, say one success and one failure under two all-children
    // policies, the result is Failure.
    if (failedEnough && failed > 0)
        result = TaskStatus::Failure;
    else if (succeededEnough)
        result = TaskStatus::Success;
    else if (succeeded + failed == n.childCount)
        result = TaskStatus::Failure;
    // The outcome is settled, so children still running are interrupted and get their OnEnd.
    if (result != TaskStatus::Running) {
        for (int32_t k = 0; k < n.childCount; ++k)
            if (_state[Child(i, k)].active) Abort(Child(i, k));
    }
    return result;
}

TaskStatus TreeRunner::RunRepeater(int32_t i) {
    const TreeNode& n = _nodes[i];
    TaskStatus r = RunChild(Child(i, 0));
    if (r == TaskStatus::Running) return r;
    NodeState& s = _state[i];
    // Counts finished runs. With repeatCount 3 the first two return Running, so the child restarts
    // on a later tick, and the third returns Success. A count of 0 or less sets no limit, and
    // endOnFailure is tested first, so a failing last run gives Failure.
    ++s.current;
    if (n.endOnFailure && r == TaskStatus::Failure) return TaskStatus::Failure;
    if (n.repeatCount > 0 && s.current >= n.repeatCount) return TaskStatus::Success;
    return TaskStatus::Running;
}

bool TreeRunner::CheckAborts(int32_t i) {
    const TreeNode& n = _nodes[i];
    if (!HasSelfAbort(n.abort) && !n.guardsLowerPriority) return false;
    NodeState& s = _state[i];
    if (HasSelfAbort(n.abort)) {
        // The composite's own conditions come before its guards, the same order in which
        // WatchRunningPath lists them.
        int32_t m = Reevaluate(i, s.current);
        if (m >= 0) {
            AbortToOwnCondition(i, m);
            return true;
        }
    }
    // Earlier siblings are higher priority: their guards may take over.
    for (int32_t g = 0; g < n.guardCount; ++g) {
        const int32_t j = _positions[n.firstGuard + g];
        if (j >= s.current) break;
        const int32_t c = Child(i, j);
        if (_state[c].active || !IsFinished(_state[c].status)) continue;
        int32_t m = Reevaluate(c, _nodes[c].childCount);
        // When the changed answer makes no difference to this guard, the next one still gets its
        // turn.
        if (m >= 0 && AbortToGuard(i, j, m)) return true;
    }
    return false;
}

int32_t TreeRunner::Reevaluate(int32_t i, int32_t limit) {
    const TreeNode& n = _nodes[i];
    for (int32_t q = 0; q < n.conditionCount; ++q) {
        const int32_t k = _positions[n.firstCondition + q];
        if (k >= limit) break;
        const int32_t c = Child(i, k);
        NodeState& cs = _state[c];
        // A condition that was not reached in its composite's last run has no answer to compare
        // with.
        if (!IsFinished(cs.status)) continue;
        // Only OnUpdate is called here, without OnStart or OnEnd around it.
        TaskStatus r = _nodeTask[c]->OnUpdate();
        if (r != cs.status) {
            // The new answer becomes the one later ticks compare with, and also waits in pending
            // for RunChild. Conditions after it are not asked.
            cs.status = r;
            cs.pending = r;
            return k;
        }
    }
    return -1;
}

// With current = 2 and m = 0, child 2 is interrupted, results from position 1 on are forgotten,
// and the composite resumes at 0. The condition's pending answer survives because clearing starts
// after m.
void TreeRunner::AbortToOwnCondition(int32_t i, int32_t m) {
    NodeState& s = _state[i];
    Abort(Child(i, s.current));
    ClearResultsAfter(i, m);
    s.current = m;
}

bool TreeRunner::AbortToGuard(int32_t i, int32_t j, int32_t m) {
    const int32_t c = Child(i, j);
    NodeState& cond = _state[Child(c, m)];
    NodeState& cs = _state[c];
    // A new answer that would only end the guard with the result it already had
    // (a failed sequence's condition now failing) changes nothing: keep the
    // running branch, and forget the guard's results after it, which no longer count.
    const TaskStatus stop =
        _nodes[c].kind == NodeKind::Sequence ? TaskStatus::Failure : TaskStatus::Success;
    // Example: a Sequence guard failed at position 1 and its condition at 0 now turns from Success
    // to Failure. It would fail either way, so the running branch stays. Had the guard failed at 0
    // and that condition now succeeds, the code below re-enters it and goes on to position 1.
    if (cond.pending == stop && cs.status == stop) {
        cond.pending = TaskStatus::Inactive;
        ClearResultsAfter(c, m);
        return false;
    }
    NodeState& s = _state[i];
    Abort(Child(i, s.current));
    ClearResultsAfter(i, j);
    // Re-enter the guard at the condition that changed; the conditions before
    // it were just confirmed, so it does not start over.
    cs.active = true;
    // Set by hand because Enter would reset the position to 0 and wipe the pending answer.
    cs.current = m;
    cs.pending = TaskStatus::Inactive;
    cs.status = TaskStatus::Inactive;
    ClearResultsAfter(c, m);
    // The parent composite now runs the guard as its current child.
    s.current = j;
    return true;
}

// Touches direct children only and calls no OnEnd, so a running child must be aborted first. The
// watch list depends on these results, hence _pathChanged.
void TreeRunner::ClearResultsAfter(int32_t i, int32_t position) {
    _pathChanged = true;
    for (int32_t k = position + 1; k < _nodes[i].childCount; ++k) {
        NodeState& c = _state[Child(i, k)];
        c.status = TaskStatus::Inactive;
        c.pending = TaskStatus::Inactive;
    }
}

}  // namespace dusk
