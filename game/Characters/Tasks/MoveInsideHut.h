#pragma once
// Walks the worker straight into its hut's doorway and hides it there.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class MoveInsideHut : public ActionTask {
public:
    SharedWorker worker;
    SharedAnimator animator;
    static void DescribeFields(TaskFieldList<MoveInsideHut>& f) {
        f.Add("worker", &MoveInsideHut::worker).Add("animator", &MoveInsideHut::animator);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    Vector3 _inside{};
};

}  // namespace dusk::game
