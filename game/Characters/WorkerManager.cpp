/*
 * Creates the town's farmers and answers questions about them from one list of references. Once
 * the buildings are loaded, SpawnWorkers restores the saved farmers, tops them up from the growth
 * table and announces that the scene is ready. Every new farmer goes through CreateFarmer, which
 * adds it to the list and raises the change event. The list may hold references to farmers that
 * are gone, so each count and search tests a reference before using it.
 */
#include "game/Characters/WorkerManager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

// Counts the farmers that still exist and satisfy the test; dead references are skipped before the
// test, so it may dereference freely.
template <class Pred>
int CountIf(const std::vector<Ref<Farmer>>& farmers, Pred pred) {
    int count = 0;
    for (const Ref<Farmer>& ref : farmers)
        if (const Farmer* farmer = ref.Get(); farmer && pred(*farmer)) ++count;
    return count;
}

}  // namespace

void WorkerManager::Awake() {
    // When the singleton setup refuses this instance, it subscribes to nothing and so never spawns
    // a second population.
    if (!SetupSingleton(this, Instance, false)) return;
    Listen(*this, Events::BuildingLoaded, &WorkerManager::SpawnWorkers);
    Listen(*this, Events::UpgradeLevel("workers"), &WorkerManager::SpawnWorker);
}

int WorkerManager::PopulationLimit() const {
    const SettingsData* settings = TownSettings();
    return settings ? settings->populationLimit : SettingsData{}.populationLimit;
}

void WorkerManager::SpawnWorkers() {
    if (_inited) return;
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    if (const SaveData* save = TownSave()) {
        for (const FarmerSaveData& record : save->farmerSaveData) {
            // The limit holds for saved farmers too: records beyond it are not restored.
            if (GetTotalWorkers() >= PopulationLimit()) break;
            Farmer* farmer = LoadWorker(record.position_x, record.position_y);
            if (!farmer || !buildings) continue;
            const auto& huts = buildings->Huts();
            // The saved hut is an index into the building manager's list, so the huts must already
            // be there. An index of -1, or one past the end, leaves the farmer without a home hut.
            if (record.hut >= 0 && record.hut < static_cast<int>(huts.size()))
                farmer->homeHut = huts[record.hut];
        }
    }
    // Growth tops up the restored farmers: with 3 restored and a table entry of 5, two more spawn.
    // The shortfall is worked out once, so the loop ends even if a spawn fails or the limit is
    // reached.
    for (int missing = GetFarmerCountSpawn(false) - GetTotalWorkers(); missing > 0; --missing)
        SpawnWorker();
    // Set before the event, so its listeners already see IsInited() as true, and a later
    // "Building.Loaded" spawns nobody.
    _inited = true;
    EventBroker::ExecuteEvent(Events::SceneInited);
}

Farmer* WorkerManager::CreateFarmer(Vector3 position) {
    GameObject* parent = workerContainer ? workerContainer.Get() : &GetGameObject();
    GameObject* object = GetWorld().Instantiate(farmerTemplate, parent);
    Farmer* farmer = object ? object->GetComponent<Farmer>() : nullptr;
    if (!farmer) {
        Log::Error("Town", "template '{}' makes no farmer", farmerTemplate);
        // An object without a farmer component would stay in the scene unlisted, so it is
        // destroyed.
        if (object) GetWorld().Destroy(object);
        return nullptr;
    }
    object->transform.SetPosition(position);
    // Listed before the event, so listeners that count the population include the newcomer.
    farmers.push_back(farmer);
    EventBroker::ExecuteEvent(Events::WorkersChange);
    return farmer;
}

Farmer* WorkerManager::LoadWorker(float x, float y) {
    return CreateFarmer({x, y, 0.0f});
}

void WorkerManager::SpawnWorker() {
    if (GetTotalWorkers() >= PopulationLimit()) return;
    CreateFarmer({0.0f, 0.0f, 0.0f});
}

void WorkerManager::SpawnExtraWorkers(int amount) {
    for (int i = 0; i < amount; ++i) SpawnWorker();
}

void WorkerManager::SpawnProtectedWorkers(int amount) {
    while (GetTotalWorkers() < amount) {
        const int before = GetTotalWorkers();
        SpawnWorker();
        // An unchanged count means the limit was reached or the template failed; without this exit
        // the loop would never end.
        if (GetTotalWorkers() == before) break;
    }
}

int WorkerManager::GetFarmerCountSpawn(bool victoryPopup) const {
    const SettingsData* settings = TownSettings();
    if (!settings || !settings->populationGrowth || settings->populationGrowth->empty()) return 0;
    const std::vector<int>& growth = *settings->populationGrowth;
    // The save's wave counter is the wave manager's current wave.
    const SaveData* save = TownSave();
    // With a table of 2, 3, 5, wave 1 gives 3 and its victory popup gives 5. Waves past the end
    // keep the last entry, and a negative index takes the first.
    const int i = (save ? save->wave : 0) + (victoryPopup ? 1 : 0);
    if (i < 0) return growth.front();
    if (i >= static_cast<int>(growth.size())) return growth.back();
    return growth[i];
}

// A farmer that is gone (killed, turned) leaves the list, but a reference that
// reads as none must never count as a person.
int WorkerManager::GetTotalWorkers() const {
    return CountIf(farmers, [](const Farmer&) { return true; });
}

int WorkerManager::GetFreeWorkers() const {
    return CountIf(farmers, [](const Farmer& f) { return f.IsAvailable(); });
}

int WorkerManager::CountActiveWorkers() const {
    return CountIf(farmers, [](const Farmer& f) {
        return f.GetGameObject().ActiveSelf() && !f.Died() && !f.IsHidingInHut() && !f.homeHut;
    });
}

int WorkerManager::FarmersTransformingCount() const {
    return CountIf(farmers, [](const Farmer& f) { return f.transformingToEnemy; });
}

// Measures in the x-y plane and ignores z. At equal distances the farmer earlier in the list wins;
// the result is null when nobody qualifies.
Farmer* WorkerManager::FindClosestWorker(Vector3 position, bool checkIfTransforming) const {
    Farmer* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Farmer>& ref : farmers) {
        Farmer* f = ref.Get();
        if (!f || !f->GetGameObject().ActiveSelf() || f->Died()) continue;
        if (checkIfTransforming && f->transformingToEnemy) continue;
        const Vector3 p = f->GetTransform().Position();
        const float d = std::hypot(p.x - position.x, p.y - position.y);
        if (d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    return best;
}

// Writes the records that SpawnWorkers reads back. A home hut is stored as its index in the hut
// list, so it finds the same hut only if the huts load in the same order.
std::vector<FarmerSaveData> WorkerManager::CaptureFarmers() const {
    std::vector<FarmerSaveData> out;
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    for (const Ref<Farmer>& ref : farmers) {
        const Farmer* f = ref.Get();
        if (!f || !f->GetGameObject().ActiveInHierarchy() || f->IsHidingInHut() || f->building)
            continue;
        FarmerSaveData record;
        record.hut = -1;
        if (buildings && f->homeHut) {
            const auto& huts = buildings->Huts();
            for (size_t i = 0; i < huts.size(); ++i)
                if (huts[i].Get() == f->homeHut.Get()) record.hut = static_cast<int>(i);
        }
        const Vector3 p = f->GetTransform().Position();
        record.position_x = p.x;
        record.position_y = p.y;
        out.push_back(record);
    }
    return out;
}

void WorkerManager::Update() {
    // Nobody stays inside a hut that no longer exists.
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    // With huts standing there is nothing to do; a missing building manager counts as having none,
    // so everyone hiding comes out.
    if (buildings && !buildings->Huts().empty()) return;
    for (const Ref<Farmer>& ref : farmers)
        if (Farmer* f = ref.Get(); f && f->IsHidingInHut()) f->StopHiding();
}

void WorkerManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["totalWorkers"] = GetTotalWorkers();
    out["freeWorkers"] = GetFreeWorkers();
    out["activeWorkers"] = CountActiveWorkers();
    out["transforming"] = FarmersTransformingCount();
    out["inited"] = _inited;
}

}  // namespace dusk::game
