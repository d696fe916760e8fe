#pragma once
// Walks the farmer straight into its hut's doorway and hides it there.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class MoveFarmerInsideHut : public ActionTask {
public:
    SharedFarmer farmer;
    static void DescribeFields(TaskFieldList<MoveFarmerInsideHut>& f) {
        f.Add("farmer", &MoveFarmerInsideHut::farmer);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    Vector3 _inside{};
};

}  // namespace dusk::game
