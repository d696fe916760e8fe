#pragma once
// The owner of the town's population: restores the saved farmers once the
// town stands, spawns the growth table's farmers up to the limit, and answers
// the counts the wave rules, the build menu and the statistics read. A scene
// singleton of the game scene.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Characters/Farmer.h"
#include "game/Data/FarmerSaveData.h"

namespace dusk::game {

class WorkerManager : public Component {
public:
    static inline Ref<WorkerManager> Instance;

    /// The whole population in creation order, hidden farmers included.
    std::vector<Ref<Farmer>> farmers;
    /// Template new farmers are made from.
    std::string farmerTemplate = "Farmer";
    /// Parent of every created farmer; the manager's own object when unset.
    Ref<GameObject> workerContainer;

    /// Restores the saved population and spawns the growth due, once per run
    /// (on "Building.Loaded"); raises "Scene.Inited".
    void SpawnWorkers();
    /// One new farmer at the origin, unless the population limit is reached.
    void SpawnWorker();
    /// One farmer at a saved map position.
    Farmer* LoadWorker(float x, float y);
    void SpawnExtraWorkers(int amount);
    /// Spawns until the population is at least `amount` (or the limit stops it).
    void SpawnProtectedWorkers(int amount);
    /// The growth table's entry for the current wave (+1 for the victory popup).
    int GetFarmerCountSpawn(bool victoryPopup) const;
    bool IsInited() const { return _inited; }

    /// The population: every farmer of the list that still exists.
    int GetTotalWorkers() const;
    /// Farmers free for new work (Farmer::IsAvailable).
    int GetFreeWorkers() const;
    /// Farmers shown, alive, not hiding in a hut and without a home hut (the lose rule counts
    /// them).
    int CountActiveWorkers() const;
    /// Farmers turning into zombies.
    int FarmersTransformingCount() const;
    /// The closest shown, living farmer (not one turning, with `checkIfTransforming`).
    Farmer* FindClosestWorker(Vector3 position, bool checkIfTransforming) const;
    /// The free farmers as the save keeps them: shown, not inside or working at a building.
    std::vector<FarmerSaveData> CaptureFarmers() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    Farmer* CreateFarmer(Vector3 position);
    int PopulationLimit() const;

    bool _inited = false;
};

}  // namespace dusk::game
