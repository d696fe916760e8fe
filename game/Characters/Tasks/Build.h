#pragma once
// Works on the farmer's building where it stands until it is Active; a hut
// becomes the builder's home.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class Build : public ActionTask {
public:
    SharedFarmer farmer;
    static void DescribeFields(TaskFieldList<Build>& f) { f.Add("farmer", &Build::farmer); }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    void Leave(Farmer& f);
    Vector3 _position{};
    bool _placed = false;
};

}  // namespace dusk::game
