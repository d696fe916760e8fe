#pragma once
// Loots the claimed bag for a few seconds into the barrow; pays only a bag
// still lying and still claimed by this worker.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class Looting : public ActionTask {
public:
    SharedWorker worker;
    float lootTime{5.0f};
    static void DescribeFields(TaskFieldList<Looting>& f) {
        f.Add("worker", &Looting::worker).Add("lootTime", &Looting::lootTime);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    float _timer = 0.0f;
    float _lootBones = 0.0f;
    float _lootBolts = 0.0f;
};

}  // namespace dusk::game
