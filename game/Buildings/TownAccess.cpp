/*
 * Gives the town short calls for shared data, input and frame rate. Each one looks its source up
 * afresh, keeps nothing between calls, and answers with null, false, a fallback or no action when
 * the source is absent.
 */
#include "game/Buildings/TownAccess.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Managers/UpgradeManager.h"

namespace dusk::game {

const SettingsData* TownSettings() {
    return CurrentData::Settings();
}

SaveData* TownSave() {
    return CurrentData::Save();
}

// The fallback also covers a missing upgrade manager, so callers cannot tell that from a missing
// line.
float UpgradeValue(std::string_view id, float fallback) {
    UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    UpgradeData* upgrade = upgrades ? upgrades->GetUpgrade(id) : nullptr;
    return upgrade ? upgrade->GetValue() : fallback;
}

bool IsWaveActive() {
    return WaveManager::Instance && WaveManager::Instance->IsWaveActive();
}

// On false `out` is left untouched, so test the result before using it.
bool PointerWorld(Vector2& out) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Vector2 screen = Input::MousePosition();
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    out = {world.x, world.y};
    return true;
}

void BoostFrameRate() {
    if (World::HasCurrent()) Time::SetTargetFrameRate(60);
}

void RestoreFrameRate() {
    if (DataManager* dm = DataManager::Instance.Get()) dm->SetFrameRate();
}

}  // namespace dusk::game
