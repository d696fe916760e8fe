#pragma once
// Points the tree's target at the town's final point (the building nearest the
// town centre, named before each wave). Success at once.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"

namespace dusk::game {

class FindFinalPoint : public ActionTask {
public:
    SharedTransform target;
    SharedVector3 targetPosition;

    static void DescribeFields(TaskFieldList<FindFinalPoint>& f) {
        f.Add("target", &FindFinalPoint::target)
            .Add("targetPosition", &FindFinalPoint::targetPosition);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
