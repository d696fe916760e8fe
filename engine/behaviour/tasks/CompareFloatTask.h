/*
 * Weighs two shared floats against each other on each update and answers at once with Success or
 * Failure, so it never reports Running. DescribeFields ties the asset's keys to the members, and
 * OnUpdate calls Value() on both operands each time it runs instead of keeping earlier readings.
 */
#pragma once
#include "engine/behaviour/TaskType.h"

namespace dusk {

/// "CompareFloat": Success when `a <comparison> b` holds, else Failure.
class CompareFloatTask : public ConditionTask {
public:
    enum class Comparison { Less, LessOrEqual, Equal, NotEqual, GreaterOrEqual, Greater };
    SharedFloat a;
    SharedFloat b;
    Comparison comparison = Comparison::Less;

    static void DescribeFields(TaskFieldList<CompareFloatTask>& f) {
        f.Add("a", &CompareFloatTask::a)
            .Add("b", &CompareFloatTask::b)
            .AddEnum("comparison", &CompareFloatTask::comparison,
                     {{"Less", Comparison::Less},
                      {"LessOrEqual", Comparison::LessOrEqual},
                      {"Equal", Comparison::Equal},
                      {"NotEqual", Comparison::NotEqual},
                      {"GreaterOrEqual", Comparison::GreaterOrEqual},
                      {"Greater", Comparison::Greater}});
    }

    TaskStatus OnUpdate() override {
        float x = a.Value(), y = b.Value();
        // Stays false when no case matches, which gives Failure. With a NaN operand only NotEqual
        // holds.
        bool holds = false;
        switch (comparison) {
            case Comparison::Less:
                holds = x < y;
                break;
            case Comparison::LessOrEqual:
                holds = x <= y;
                break;
            // Exact comparison without tolerance: 0.1f added up ten times gives about 1.0000001
            // and does not equal 1.
            case Comparison::Equal:
                holds = x == y;
                break;
            case Comparison::NotEqual:
                holds = x != y;
                break;
            case Comparison::GreaterOrEqual:
                holds = x >= y;
                break;
            case Comparison::Greater:
                holds = x > y;
                break;
        }
        return holds ? TaskStatus::Success : TaskStatus::Failure;
    }
};

}  // namespace dusk
