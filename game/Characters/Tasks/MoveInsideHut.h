#pragma once
// Walks a farmer or a worker straight from its hut's waiting point into the
// doorway and hides it there. One task for both: the trees name it
// "MoveFarmerInsideHut" (bound to `farmer`) and "MoveInsideHut" (bound to `worker`).
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class MoveInsideHut : public ActionTask {
public:
    /// Whichever of the two is bound walks in; a farmer is asked first.
    SharedFarmer farmer;
    SharedWorker worker;
    /// Gets the flag Enter while walking in, when bound.
    SharedAnimator animator;
    static void DescribeFields(TaskFieldList<MoveInsideHut>& f) {
        f.Add("farmer", &MoveInsideHut::farmer)
            .Add("worker", &MoveInsideHut::worker)
            .Add("animator", &MoveInsideHut::animator);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    template <class Person>
    void Aim(Person& person);
    template <class Person>
    TaskStatus Walk(Person& person, GameObject* picture);
    template <class Person>
    void Release(Person& person);

    Vector3 _inside{};
};

}  // namespace dusk::game
