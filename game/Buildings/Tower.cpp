#include "game/Buildings/Tower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"

namespace dusk::game {

namespace {
// A tower without a configured health still stands up to a hit.
constexpr float kFallbackHealth = 100.0f;
}  // namespace

void Tower::Awake() {
    Listen(*this, Events::WaveEnd, &Tower::UpdateHealth);
    Listen(*this, Events::UpgradeLevel("tower_hp"), &Tower::UpdateHealth);
    const SettingsData* settings = TownSettings();
    if (settings && settings->buildTower > 0.0f) buildTime = settings->buildTower;
    UpdateHealth();
    SetState(BuildingState::Building);
    ApplyLevel(_level);
}

void Tower::UpdateHealth() {
    const float hp = UpgradeValue("tower_hp", 0.0f);
    SetHealth(hp > 0.0f ? hp : kFallbackHealth);
    UpdateHealthBar();
}

void Tower::ApplyLevel(int level) {
    SetLevel(std::max(1, level));
    if (levelVisuals.empty()) return;
    const size_t shown = std::min(levelVisuals.size(), static_cast<size_t>(_level)) - 1;
    for (size_t i = 0; i < levelVisuals.size(); ++i)
        if (GameObject* v = levelVisuals[i].Get()) v->SetActive(i == shown);
}

void Tower::SetState(BuildingState newState) {
    Building::SetState(newState);
}

void Tower::RemoveBuilding(bool /*removeSpecials*/) {
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->RemoveTower(*this);
}

}  // namespace dusk::game
