#pragma once
// Runs one instance of a tree asset: owns its task objects and the per-node
// state, both made once when the instance is built, so a tick walks flat arrays
// by index and allocates nothing.
//
// A tick behaves as if the tree were run from the root: a composite resumes at
// its running child, after conditional aborts have been checked:
//   Self           the composite's own condition children before the running one;
//   LowerPriority  the condition children of an earlier sibling composite (a
//                  higher-priority branch) while a later sibling's branch runs.
// When a re-evaluated condition answers differently than it last did, the
// running branch is interrupted (its running tasks get OnEnd) and execution
// continues at that condition with its new answer. To stay cheap, a tick does
// not call through every level: while nothing on the running path changes it
// re-evaluates the watched conditions and updates the running task directly,
// and climbs the tree only when something finishes or an abort fires.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour/BehaviorTreeAsset.h"
#include "engine/behaviour/Task.h"

namespace dusk {

class BehaviorTree;
class Blackboard;
class GameObject;

class TreeRunner {
public:
    TreeRunner() = default;
    TreeRunner(const TreeRunner&) = delete;
    TreeRunner& operator=(const TreeRunner&) = delete;
    ~TreeRunner();

    /// Makes the tasks, sets their constants, binds their shared fields to
    /// `variables` (which must already hold the asset's variables) and runs
    /// every task's OnAwake. Stops a previous instance first.
    void Build(std::shared_ptr<const BehaviorTreeAsset> asset, BehaviorTree& tree,
               GameObject& owner, Blackboard& variables);
    /// Drops the instance (running tasks get OnEnd).
    void Clear();
    /// Stops (running tasks get OnEnd) and forgets the last result, keeping the tasks
    /// for the next start.
    void Reset();
    bool IsBuilt() const { return _asset != nullptr; }

    /// Lets the next Tick enter the root. No effect while already running.
    void Start();
    /// Interrupts the running branch (OnEnd of running tasks) and stops ticking.
    void Stop();
    /// Stops without ending the running tasks; Resume carries on where it was.
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    bool IsRunning() const { return _running && !_paused; }
    bool IsPaused() const { return _paused; }
    /// Whether a tick is in progress (tasks are being called).
    bool IsTicking() const { return _ticking; }

    /// One tick; the root's result (Inactive when not running).
    TaskStatus Tick();
    /// The result of the root's last finished run (Inactive before the first).
    TaskStatus LastStatus() const { return _lastStatus; }

    /// Off: every tick runs from the root through each level. The results are
    /// the same; tests compare the two ways.
    void SetShortcutRunningPath(bool on) { _shortcut = on; }
    bool ShortcutRunningPath() const { return _shortcut; }

    size_t NodeCount() const { return _state.size(); }
    /// Whether node `i` (depth-first index) is running.
    bool IsNodeActive(int32_t i) const { return _state[i].active; }
    /// The task of leaf `leaf`, or nullptr.
    Task* TaskAt(int32_t leaf) const { return _tasks[leaf].get(); }
    const BehaviorTreeAsset* Asset() const { return _asset.get(); }

private:
    struct NodeState {
        TaskStatus status = TaskStatus::Inactive;   // last finished result since the parent began
        TaskStatus pending = TaskStatus::Inactive;  // a re-evaluated condition's answer to consume
        bool active = false;
        int32_t current = 0;  // composites: position of the running child; Repeater: runs done
    };
    /// A condition the running path re-evaluates each tick, in the order the
    /// composites would re-evaluate it.
    struct Watch {
        int32_t condition;  // node
        int32_t owner;      // the composite on the running path that checks it
        int32_t guard;      // position under `owner` of the guard holding it; -1 for Self
        int32_t position;   // its position under its own composite
    };

    // TreeRunner.cpp: the shortcut over the running path.
    TaskStatus TickRunningPath();
    void WatchRunningPath();
    TaskStatus Climb(int32_t i, TaskStatus r);

    // TreeRunnerNodes.cpp: running nodes from the top.
    TaskStatus Run(int32_t i);
    /// Runs child `c`, or takes the result it already has waiting (pending).
    TaskStatus RunChild(int32_t c);
    TaskStatus RunTask(int32_t i);
    TaskStatus RunBranch(int32_t i, bool checkAborts);
    TaskStatus RunDecorator(int32_t i, NodeKind kind);
    TaskStatus RunComposite(int32_t i, TaskStatus stopOn, bool checkAborts);
    TaskStatus RunParallel(int32_t i);
    TaskStatus RunRepeater(int32_t i);
    void Enter(int32_t i);
    void Exit(int32_t i, TaskStatus result);
    void Abort(int32_t i);
    /// Applies conditional aborts at composite `i`; true when one sent it elsewhere.
    bool CheckAborts(int32_t i);
    /// Re-evaluates the condition children of `i` at positions [0, limit) that ran;
    /// the position of the first whose answer changed (now pending), or -1.
    int32_t Reevaluate(int32_t i, int32_t limit);
    /// Condition `m` of composite `i` changed under a Self abort: go back to it.
    void AbortToOwnCondition(int32_t i, int32_t m);
    /// Condition `m` of the guard at position `j` under `i` changed; false when
    /// that changes nothing (the guard would end as it did), else re-enters it.
    bool AbortToGuard(int32_t i, int32_t j, int32_t m);
    /// Forgets the results of the children of `i` after position `position`.
    void ClearResultsAfter(int32_t i, int32_t position);
    int32_t Child(int32_t i, int32_t k) const { return _children[_nodes[i].firstChild + k]; }

    std::shared_ptr<const BehaviorTreeAsset> _asset;
    const TreeNode* _nodes = nullptr;
    const int32_t* _children = nullptr;
    const int32_t* _positions = nullptr;
    std::vector<std::unique_ptr<Task>> _tasks;  // by leaf index
    std::vector<Task*> _nodeTask;               // by node index; nullptr for composites
    std::vector<NodeState> _state;
    std::vector<Watch> _watches;  // capacity reserved at Build
    int32_t _resumeNode = 0;      // deepest node of the running path to run each tick
    bool _pathChanged = true;     // set by anything that enters, exits or forgets a node
    bool _shortcut = true;
    bool _running = false;
    bool _paused = false;
    bool _ticking = false;
    uint32_t _epoch = 0;  // bumped by Stop, so a tick a task stopped unwinds untouched
    TaskStatus _lastStatus = TaskStatus::Inactive;
};

}  // namespace dusk
