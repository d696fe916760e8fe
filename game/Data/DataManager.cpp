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
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

Platform* CurrentPlatform() {
    return World::HasCurrent() ? Platform::Find(World::Current()) : nullptr;
}

bool IsWaveRunning() {
    WaveManager* waves = WaveManager::Instance.Get();
    return waves && waves->IsWaveActive();
}

}  // namespace

DataManager::DataManager() {
    translations.SetLanguageSource([this] { return data.currentLanguage.value_or(std::string()); });
}

DataManager::~DataManager() = default;

void DataManager::Awake() {
    if (!SetupSingleton(this, Instance, true)) return;
    if (Platform* platform = CurrentPlatform()) {
        const Device& device = platform->GetDevice();
        _saveGameFile = device.DataFolder() + "/" + std::string(Config::savedata_file);
        _jsonFile = device.DataFolder() + "/" + std::string(Config::json_file);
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

std::string DataManager::NewUserId() {
    // A version-4 GUID from an independent stream, so the shared generator is left alone.
    RandomGenerator random = RandomGenerator::FromClock();
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = random.Next();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

void DataManager::Load() {
    if (_store) {
        SaveFileStore::LoadResult loaded = _store->Load();
        if (loaded.data) data = std::move(*loaded.data);
    }
    FixDataAfterLoad();
    data.appStarts += 1;
    if (hooks.setUserId) hooks.setUserId(*data.userId);
}

void DataManager::FixDataAfterLoad() {
    if (!data.userId || data.userId->empty()) data.userId = NewUserId();
    if (data.appStarts == 0) {
        data.allowMusic = true;
        data.allowSound = true;
    }
    // Lists always exist in memory; a file without shownMergeLevel already reads as empty.
    if (data.boughtPowerUp) data.closedAfterPowerUpBought = true;
    SetFrameRate();
}

bool DataManager::Save() {
    if (!data.userInited || _doNotSave || _saving) return false;
    _saving = true;
    data.lastSaveTime = DateTime::Now().ToGeneralString();
    const bool written = _store && _store->Save(data);
    _saving = false;
    return written;
}

bool DataManager::SaveLevel() {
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
    if (World::HasCurrent()) Time::SetTargetFrameRate(data.performance == 60 ? 60 : -1);
}

bool DataManager::CanClaimDaily() const {
    return DateTime::Now() >= data.lastDailyRewardClaimed.AddSeconds(_timeReward);
}

void DataManager::AdjustWaves() {
    if (!gameData || !gameData->gameData || !gameData->gameData->settings) return;
    const SettingsData& settings = *gameData->gameData->settings;
    if (!settings.autoStartNextWave) return;
    data.wave = std::max(0, data.highestWave - settings.decreaseWaveWhenLost);
}

std::string DataManager::LanguageCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return "cn";
        case SystemLanguage::ChineseTraditional:
            return "c1";
        case SystemLanguage::Finnish:
            return "fi";
        case SystemLanguage::French:
            return "fr";
        case SystemLanguage::German:
            return "de-DE";
        case SystemLanguage::Italian:
            return "it";
        case SystemLanguage::Japanese:
            return "jp";
        case SystemLanguage::Korean:
            return "kr";
        case SystemLanguage::Norwegian:
            return "no";
        case SystemLanguage::Polish:
            return "pl";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Russian:
            return "ru";
        case SystemLanguage::Slovenian:
            return "si";
        case SystemLanguage::Spanish:
            return "es-US";
        case SystemLanguage::Swedish:
            return "se";
        case SystemLanguage::Ukrainian:
            return "ua";
        case SystemLanguage::Vietnamese:
            return "vi";
        default:
            return "en";
    }
}

std::string DataManager::GetDefaultLanguage() const {
    Platform* platform = CurrentPlatform();
    return LanguageCode(platform ? platform->GetDevice().Language() : SystemLanguage::Unknown);
}

void DataManager::CheckIfLanguageExists() {
    const auto& tables = translations.translations;
    if (!data.currentLanguage || (tables && !tables->contains(*data.currentLanguage)))
        data.currentLanguage = "en";
}

void DataManager::OnApplicationFocus(bool hasFocus) {
    focus = hasFocus;
    if (hasFocus) {
        if (hooks.checkIdleTime) hooks.checkIdleTime();
    } else if (WaveManager::Instance && !IsWaveRunning()) {
        Save();
    }
}

// Mid-wave the town is in motion, so only the record is saved; between waves the
// town's layout is captured too.
void DataManager::SaveForLeaving() {
    if (!WaveManager::Instance || IsWaveRunning()) {
        Save();
    } else {
        SaveLevel();
    }
}

void DataManager::OnApplicationPause(bool paused) {
    if (!paused) {
        if (Platform* platform = CurrentPlatform()) platform->Notifications().CancelAll();
        return;
    }
    SaveForLeaving();
    SetupNotifications();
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
    if (!platform || !gameData || !gameData->gameData || !gameData->gameData->notifications) return;
    const GameData& game = *gameData->gameData;
    const Notifications& config = *game.notifications;
    if (!config.enabled) return;

    float idleCap = 0.0f;
    if (game.upgrades) {
        for (const UpgradeData& upgrade : *game.upgrades) {
            if (upgrade.id != "upgrade_idle_time") continue;
            idleCap = upgrade.GetValue(upgrade.GetSavedLevel()) * 60.0f * 60.0f;
            break;
        }
    }

    LocalNotifications& notifications = platform->Notifications();
    notifications.CancelAll();
    notifications.RegisterChannel({"1", "Default Channel", "Generic notifications", 2});
    if (!config.triggerTimes || !config.titles || !config.texts || config.titles->empty() ||
        config.texts->empty())
        return;
    const DateTime now = DateTime::Now();
    for (float seconds : *config.triggerTimes) {
        const std::string& titleKey =
            (*config.titles)[Random::Range(0, static_cast<int>(config.titles->size()))];
        const std::string& textKey =
            (*config.texts)[Random::Range(0, static_cast<int>(config.texts->size()))];
        const int gold =
            hooks.calculateIdleGold ? hooks.calculateIdleGold(std::min(seconds, idleCap)) : 0;
        Notification n;
        n.channelId = "1";
        n.title = translations.t(titleKey, gold);
        n.text = translations.t(textKey, gold);
        n.fireTime = now.AddSeconds(seconds);
        n.smallIcon = "icon_0";
        n.largeIcon = "icon_1";
        notifications.Schedule(n);
    }
}

void DataManager::Describe(nlohmann::json& out) const {
    out["dataLoaded"] = _dataLoaded;
    out["saveFile"] = _saveGameFile;
    out["userId"] = data.userId.value_or(std::string());
    out["appStarts"] = data.appStarts;
    out["wave"] = data.wave;
    out["focus"] = focus;
    out["reloading"] = reloading;
}

}  // namespace dusk::game
