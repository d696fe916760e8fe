#pragma once
// Registers the farmer, worker and loot trees' tasks and variable types.
namespace dusk {
class TaskRegistry;
}

namespace dusk::game {

/// Every task of assets/behaviours/farmer.json and worker.json, and the "Farmer" and
/// "Worker" variable types. Call before the first of those trees loads.
void RegisterTownsfolkTasks(TaskRegistry& registry);

}  // namespace dusk::game
