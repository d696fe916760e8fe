#pragma once
#include "engine/behaviour/TaskType.h"
#include "engine/core/Time.h"

namespace dusk {

/// "Wait": Running until `seconds` of scaled game time have passed since it
/// started, then Success. Like a routine's wait, it never ends in the tick it
/// started (unless seconds ≤ 0) and ends in the first tick at which the time is up.
class WaitTask : public ActionTask {
public:
    SharedFloat seconds{1.0f};

    static void DescribeFields(TaskFieldList<WaitTask>& f) { f.Add("seconds", &WaitTask::seconds); }

    void OnStart() override { _startTime = Time::TimeSinceStart(); }
    TaskStatus OnUpdate() override {
        // The same 10 µs slack as routine waits: summed float frame times fall a hair short.
        double elapsed = Time::TimeSinceStart() - _startTime;
        return elapsed + 1e-5 >= seconds.Value() ? TaskStatus::Success : TaskStatus::Running;
    }

private:
    double _startTime = 0.0;
};

}  // namespace dusk
