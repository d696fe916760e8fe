#pragma once
// A leaf of a behaviour tree. The runtime calls, for one run of the task:
//   OnStart   once when the task is entered
//   OnUpdate  every tick until it returns Success or Failure
//   OnEnd     once when it finished, or when its branch is interrupted (abort,
//             tree stopped); OnEnd always follows an OnStart
// OnAwake runs once per tree instance, after the fields are set and bound and
// before the first OnStart, so a task can look up components of its object.
//
// Actions derive from ActionTask, conditions from ConditionTask: conditions are
// what conditional aborts re-evaluate, and should answer Success or Failure
// without side effects that matter when they run more than once per tick.
#include "engine/behaviour/TaskStatus.h"

namespace dusk {

class Blackboard;
class BehaviorTree;
class GameObject;
class Transform;

class Task {
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    virtual void OnEnd() {}

    /// The object whose BehaviorTree runs this task.
    GameObject& GetGameObject() const { return *_owner; }
    Transform& GetTransform() const;
    /// The tree component running this task (it can start routines for the task).
    BehaviorTree& Tree() const { return *_tree; }
    Blackboard& Variables() const;
    bool IsCondition() const { return _isCondition; }

protected:
    explicit Task(bool isCondition) : _isCondition(isCondition) {}

private:
    friend class TreeRunner;

    GameObject* _owner = nullptr;
    BehaviorTree* _tree = nullptr;
    bool _isCondition = false;
};

/// A task that does something and may run over several ticks.
class ActionTask : public Task {
public:
    ActionTask() : Task(false) {}
};

/// A test; conditional aborts re-evaluate these.
class ConditionTask : public Task {
public:
    ConditionTask() : Task(true) {}
};

}  // namespace dusk
