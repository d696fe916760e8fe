#pragma once
// The owner of the town's population: restores the saved farmers once the
// town stands, spawns the growth table's farmers up to the limit, answers the
// counts the wave rules, the build menu and the statistics read, and brings
// everyone out of the huts when a wave ends. It also keeps the list of the
// scene's workers (they are not part of the population). A scene singleton.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/Worker.h"
#include "game/Data/FarmerSaveData.h"

namespace dusk::game {

class WorkerManager : public Component {
public:
    static inline Ref<WorkerManager> Instance;

    /// The whole population in creation order, hidden farmers included.
    std::vector<Ref<Farmer>> farmers;
    /// The scene's workers, in order of appearance.
    std::vector<Ref<Worker>> workers;
    /// Template new farmers are made from.
    std::string farmerTemplate = "Farmer";
    /// The workers' idle point.
    Ref<GameObject> spotIdle;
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
    /// Every living farmer as the save keeps them: builders as free farmers where they
    /// stand, sheltered ones with their hut; turning and burning farmers are lost.
    std::vector<FarmerSaveData> CaptureFarmers() const;
    /// Takes a killed or turned farmer out of the population.
    void RemoveFarmer(const Farmer& farmer);
    void AddWorker(Worker& worker);
    void RemoveWorker(const Worker& worker);
    /// Every farmer and worker inside a hut comes out (at a wave's end, before the save).
    void ReleaseSheltered();

    /// The town's centre (walls included) and radius, worked out once a frame: every
    /// wandering and gathering farmer asks.
    void TownOutline(Vector3& centre, float& radius);

    /// The counts of the console's "population".
    struct Counts {
        int farmers = 0, free = 0, building = 0, hidden = 0, turning = 0, limit = 0, workers = 0;
    };
    Counts CountPopulation() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    Farmer* CreateFarmer(Vector3 position);
    int PopulationLimit() const;
    void OnWaveEnd();

    bool _inited = false;
    int _outlineFrame = -1;
    Vector3 _townCentre{};
    float _townRadius = 0.0f;
};

}  // namespace dusk::game
