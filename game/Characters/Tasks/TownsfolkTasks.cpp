/*
 * Binds task names to the classes that carry them out, so that a tree can create its tasks from
 * the names in its data. The variable types go in first, through their own function, and the tasks
 * follow in one block. A single lookup guards that whole block, so the registry holds either none
 * or all of the names listed here once the function has returned from its first run.
 */
#include "game/Characters/Tasks/TownsfolkTasks.h"

#include "engine/behaviour/TaskRegistry.h"
#include "game/Characters/Tasks/ActivateWheel.h"
#include "game/Characters/Tasks/Build.h"
#include "game/Characters/Tasks/CanCollectResources.h"
#include "game/Characters/Tasks/CollectReward.h"
#include "game/Characters/Tasks/DropLoot.h"
#include "game/Characters/Tasks/FarmerIdle.h"
#include "game/Characters/Tasks/FindBuildingToBuild.h"
#include "game/Characters/Tasks/FindClosestHut.h"
#include "game/Characters/Tasks/FindFreeHut.h"
#include "game/Characters/Tasks/FindFreeHutForFarmer.h"
#include "game/Characters/Tasks/FindIdlePlace.h"
#include "game/Characters/Tasks/FindLootbag.h"
#include "game/Characters/Tasks/FindOutsideHutPoint.h"
#include "game/Characters/Tasks/FindOutsideHutPointForFarmer.h"
#include "game/Characters/Tasks/HasBuildingAssigned.h"
#include "game/Characters/Tasks/HasLoot.h"
#include "game/Characters/Tasks/HasLootCapacity.h"
#include "game/Characters/Tasks/HideWheel.h"
#include "game/Characters/Tasks/HutExists.h"
#include "game/Characters/Tasks/IsAtTarget.h"
#include "game/Characters/Tasks/IsBuildingTower.h"
#include "game/Characters/Tasks/IsWaveActive.h"
#include "game/Characters/Tasks/IsWaveNotActive.h"
#include "game/Characters/Tasks/IsWaveNotActiveGeneric.h"
#include "game/Characters/Tasks/Looting.h"
#include "game/Characters/Tasks/MoveInsideHut.h"
#include "game/Characters/Tasks/MoveToTarget.h"
#include "game/Characters/Tasks/StartLooting.h"
#include "game/Characters/Tasks/WanderAround.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

// The two halves guard themselves differently. The variable types are looked up one by one inside
// their own function and may therefore be requested again, while the tasks share one test for
// "WanderAround". That name stands for the whole list, so its registration must stay in the list;
// without it, a second call would run through all the others again.
void RegisterTownsfolkTasks(TaskRegistry& registry) {
    RegisterTownsfolkVariableTypes(registry);
    // Registering again would only warn; a second game scene keeps the first registration.
    if (registry.FindTask("WanderAround")) return;
    // The string is the lookup key and need not equal the class name. Renaming a class leaves the
    // trees working, but changing a string cuts off the trees that use it.
    registry.Register<ActivateWheel>("ActivateWheel");
    registry.Register<Build>("Build");
    registry.Register<CanCollectResources>("CanCollectResources");
    registry.Register<CollectReward>("CollectReward");
    registry.Register<DropLoot>("DropLoot");
    registry.Register<FarmerIdle>("FarmerIdle");
    registry.Register<FindBuildingToBuild>("FindBuildingToBuild");
    registry.Register<FindClosestHut>("FindClosestHut");
    registry.Register<FindFreeHut>("FindFreeHut");
    registry.Register<FindFreeHutForFarmer>("FindFreeHutForFarmer");
    registry.Register<FindIdlePlace>("FindIdlePlace");
    registry.Register<FindLootbag>("FindLootbag");
    registry.Register<FindOutsideHutPoint>("FindOutsideHutPoint");
    registry.Register<FindOutsideHutPointForFarmer>("FindOutsideHutPointForFarmer");
    registry.Register<HasBuildingAssigned>("HasBuildingAssigned");
    registry.Register<HasLoot>("HasLoot");
    registry.Register<HasLootCapacity>("HasLootCapacity");
    registry.Register<HideWheel>("HideWheel");
    registry.Register<HutExists>("HutExists");
    registry.Register<IsAtTarget>("IsAtTarget");
    registry.Register<IsBuildingTower>("IsBuildingTower");
    registry.Register<IsWaveActive>("IsWaveActive");
    registry.Register<IsWaveNotActive>("IsWaveNotActive");
    registry.Register<IsWaveNotActiveGeneric>("IsWaveNotActiveGeneric");
    registry.Register<Looting>("Looting");
    // One class serves two names, so a change to MoveInsideHut affects the trees that use either
    // of them.
    registry.Register<MoveInsideHut>("MoveFarmerInsideHut");
    registry.Register<MoveInsideHut>("MoveInsideHut");
    registry.Register<MoveToTarget>("MoveToTarget");
    registry.Register<StartLooting>("StartLooting");
    registry.Register<WanderAround>("WanderAround");
}

}  // namespace dusk::game
