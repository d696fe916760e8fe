#include "game/Characters/WorkerManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

template <class Pred>
int CountIf(const std::vector<Ref<Farmer>>& farmers, Pred pred) {
    int count = 0;
    for (const Ref<Farmer>& ref : farmers)
        if (const Farmer* farmer = ref.Get(); farmer && pred(*farmer)) ++count;
    return count;
}

}  // namespace

void WorkerManager::Awake() {
    SetupSingleton(this, Instance, false);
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
        return f.GetGameObject().ActiveSelf() && !f.IsHidingInHut() && !f.homeHut;
    });
}

int WorkerManager::FarmersTransformingCount() const {
    return CountIf(farmers, [](const Farmer& f) { return f.transformingToEnemy; });
}

void WorkerManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["totalWorkers"] = GetTotalWorkers();
    out["freeWorkers"] = GetFreeWorkers();
    out["activeWorkers"] = CountActiveWorkers();
    out["transforming"] = FarmersTransformingCount();
}

}  // namespace dusk::game
