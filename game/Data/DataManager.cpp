/*
 * Owns the player's save record and the configuration in force, and ties their loading and saving
 * to the life of the app. Awake sets up the file paths and the store, and Start launches the
 * loading routine. Losing focus, pausing and quitting then save as much as the moment allows. Work
 * belonging to other systems, such as capturing the town or sending statistics, goes through
 * optional hooks that are tested before each call.
 */
#include "game/Data/DataManager.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/Config.h"
#include "game/Data/LanguageCodes.h"
#include "game/Data/NotificationScheduler.h"
#include "game/Data/UserId.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

Platform* CurrentPlatform() {
    return World::HasCurrent() ? Platform::Find(World::Current()) : nullptr;
}

// False both between waves and when there is no wave manager, so callers that must tell these
// apart test the instance as well.
bool IsWaveRunning() {
    WaveManager* waves = WaveManager::Instance.Get();
    return waves && waves->IsWaveActive();
}

}  // namespace

DataManager::DataManager() {
    // The language is looked up through the callback each time it is asked for, so replacing the
    // record or changing its language needs no further notice to the translations.
    translations.SetLanguageSource([this] { return data.currentLanguage.value_or(std::string()); });
}

DataManager::~DataManager() = default;

void DataManager::Awake() {
    // A duplicate stops here, before it touches any path or shared setting; Start has the matching
    // check.
    if (!SetupSingleton(this, Instance, true)) return;
    if (Platform* platform = CurrentPlatform()) {
        const Device& device = platform->GetDevice();
        _saveGameFile = device.DataFolder() + "/" + std::string(Config::savedata_file);
        _jsonFile = device.DataFolder() + "/" + std::string(Config::json_file);
        // Without a platform the store stays null: Load then keeps the record in memory as it is,
        // and Save returns false.
        _store = std::make_unique<SaveFileStore>(_saveGameFile);
        if (!platform->Settings().backendUrl.empty()) {
            const std::string_view args[] = {"--backend", platform->Settings().backendUrl};
            Config::ApplyCommandLine(args);
        }
        if (!device.StoreId().empty()) Config::android_market_id = device.StoreId();
    } else {
        Log::Warning("Data", "no platform: the save record and configuration stay in memory");
    }
}

void DataManager::Start() {
    if (Instance.Get() != this) return;
    StartRoutine(StartSequence());
}

std::string DataManager::AppVersion() {
    Platform* platform = CurrentPlatform();
    return platform ? platform->GetDevice().AppVersion() : std::string("0.0.0");
}

void DataManager::Load() {
    if (_store) {
        SaveFileStore::LoadResult loaded = _store->Load();
        if (loaded.data) data = std::move(*loaded.data);
    }
    // Runs before the start counter goes up, because a count of 0 is how it recognises a first
    // start. It also fills in a missing user id, so the id can be dereferenced below.
    FixDataAfterLoad();
    data.appStarts += 1;
    if (hooks.setUserId) hooks.setUserId(*data.userId);
}

void DataManager::FixDataAfterLoad() {
    if (!data.userId || data.userId->empty()) data.userId = UserId::New();
    // First start only: sound and music are switched on once, and later choices of the player are
    // left alone.
    if (data.appStarts == 0) {
        data.allowMusic = true;
        data.allowSound = true;
    }
    // Lists always exist in memory; a file without shownMergeLevel already reads as empty.
    if (data.boughtPowerUp) data.closedAfterPowerUpBought = true;
    SetFrameRate();
}

bool DataManager::Save() {
    // Refuses while the user is not set up, while saving is barred, or while another save is under
    // way, so a save triggered from within a save does nothing.
    if (!data.userInited || _doNotSave || _saving) return false;
    _saving = true;
    // Stamped before writing so that the file itself carries the time of this save.
    data.lastSaveTime = DateTime::Now().ToGeneralString();
    const bool written = _store && _store->Save(data);
    _saving = false;
    return written;
}

bool DataManager::SaveLevel() {
    // The capture must come first: it updates the record that Save then writes.
    if (hooks.captureTown) hooks.captureTown(data);
    return Save();
}

void DataManager::Reset() {
    if (_store) _store->Delete();
    _doNotSave = true;
    data = SaveData();
    FixDataAfterLoad();
    Save();
}

void DataManager::SetFrameRate() {
    // Only a stored value of exactly 60 asks for 60; anything else passes -1.
    if (World::HasCurrent()) Time::SetTargetFrameRate(data.performance == 60 ? 60 : -1);
}

bool DataManager::CanClaimDaily() const {
    // The reward opens at the exact second the waiting time is over, not one later.
    return DateTime::Now() >= data.lastDailyRewardClaimed.AddSeconds(_timeReward);
}

void DataManager::AdjustWaves() {
    if (!gameData || !gameData->gameData || !gameData->gameData->settings) return;
    const SettingsData& settings = *gameData->gameData->settings;
    if (!settings.autoStartNextWave) return;
    // With a highest wave of 12 and a decrease of 3 the player resumes at 9; with 2 and 5 the
    // result is held at 0.
    data.wave = std::max(0, data.highestWave - settings.decreaseWaveWhenLost);
}

std::string DataManager::GetDefaultLanguage() const {
    Platform* platform = CurrentPlatform();
    return LanguageCodes::For(platform ? platform->GetDevice().Language()
                                       : SystemLanguage::Unknown);
}

void DataManager::CheckIfLanguageExists() {
    const auto& tables = translations.translations;
    // While no tables are loaded a chosen language is kept, as there is nothing to check it
    // against. With tables loaded, a language they lack becomes "en", as does one never chosen.
    if (!data.currentLanguage || (tables && !tables->contains(*data.currentLanguage)))
        data.currentLanguage = "en";
}

void DataManager::OnApplicationFocus(bool hasFocus) {
    focus = hasFocus;
    if (hasFocus) {
        // Losing focus saves only the record, and only between waves with a wave manager present.
        if (hooks.checkIdleTime) hooks.checkIdleTime();
    } else if (WaveManager::Instance && !IsWaveRunning()) {
        Save();
    }
}

// Mid-wave the town is in motion, so only the record is saved; between waves the
// town's layout is captured too.
void DataManager::SaveForLeaving() {
    // Without a wave manager there is no town to capture, so that case also saves just the record.
    if (!WaveManager::Instance || IsWaveRunning()) {
        Save();
    } else {
        SaveLevel();
    }
}

void DataManager::OnApplicationPause(bool paused) {
    if (!paused) {
        // Back in the app, the reminders planned when it was paused are no longer wanted.
        if (Platform* platform = CurrentPlatform()) platform->Notifications().CancelAll();
        return;
    }
    SaveForLeaving();
    SetupNotifications();
    // No quit is reported while an ad is being watched, since the pause is then not the player
    // leaving. Both hooks must be set for the report to go out.
    if (hooks.isAdBeingWatched && !hooks.isAdBeingWatched() && hooks.sendStats)
        hooks.sendStats("&type=quit");
}

void DataManager::OnApplicationQuit() {
    // What happens while the app shuts down is not a crash worth reporting.
    if (hooks.stopExceptionCapture) hooks.stopExceptionCapture();
    SaveForLeaving();
    SetupNotifications();
    if (hooks.sendStats) hooks.sendStats("&type=quit");
}

void DataManager::SetupNotifications() {
    Platform* platform = CurrentPlatform();
    const GameData* game = gameData && gameData->gameData ? &*gameData->gameData : nullptr;
    // Needs both a platform to deliver the notifications and a document to plan them from;
    // otherwise nothing is scheduled.
    if (!platform || !game) return;
    NotificationScheduler::Schedule(platform->Notifications(), *game, translations,
                                    hooks.calculateIdleGold);
}

void DataManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["dataLoaded"] = _dataLoaded;
    out["saveFile"] = _saveGameFile;
    out["userId"] = data.userId.value_or(std::string());
    out["appStarts"] = data.appStarts;
    out["wave"] = data.wave;
    out["focus"] = focus;
    out["reloading"] = reloading;
}

}  // namespace dusk::game
