#pragma once
// The configuration and save record as the town reads them, with safe answers
// while the data manager or the document is not there (scene tests, tools).
#include <string_view>

#include "engine/core/Vector2.h"

namespace dusk::game {

struct SettingsData;
struct SaveData;

/// The settings in force, or nullptr before the configuration is loaded.
const SettingsData* TownSettings();
/// The save record, or nullptr without a data manager.
SaveData* TownSave();
/// The value of an upgrade line at the player's level, or `fallback` when there is none.
float UpgradeValue(std::string_view id, float fallback);
/// True while a wave runs.
bool IsWaveActive();
/// The primary pointer's position on the map through the main camera; false without one.
bool PointerWorld(Vector2& out);
/// Raises the frame-rate cap to 60 for a transition (the player's setting returns later).
void BoostFrameRate();
/// Puts the player's frame-rate setting back.
void RestoreFrameRate();

}  // namespace dusk::game
