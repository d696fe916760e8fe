// DataManager's start sequence: the save file, the install source, the
// configuration (backend, then cache, then built-in copy), the new-player
// set-up and the game scene.
#include <fmt/format.h>

#include "engine/app/StartupTimeline.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"

#include <algorithm>
#include <chrono>
#include "game/Data/ConfigTextGuard.h"
#include "game/Data/GameDataReader.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"

namespace dusk::game {

namespace {

Platform* CurrentPlatform() {
    return World::HasCurrent() ? Platform::Find(World::Current()) : nullptr;
}

std::string BuiltInConfigFile() {
    if (!Config::builtin_config_file.empty()) return Config::builtin_config_file;
    return TextureCache::DefaultAssetsRoot() + "/" + std::string(Config::json_file);
}

}  // namespace

Routine DataManager::StartSequence() {
    if (hooks.keepScreenAwake) hooks.keepScreenAwake();
    Load();
    StartupTimeline::Mark("save");
    _loadProgress = 0.15f;
    StartRoutine(CountPlayTime());

    Platform* platform = CurrentPlatform();
    if (!platform) {
        co_await LoadConfiguration();
        co_return;
    }
    std::shared_ptr<InstallSourceQuery> source = platform->GetInstallSource().Query();
    // Both dialogs run on their own; their outcome does not hold up the start.
    platform->Notifications().RequestPermission();
    if (hooks.startConsentFlow) hooks.startConsentFlow();
    co_await source;
    OnGetData(*source);
    _loadProgress = 0.3f;
    co_await LoadConfiguration();
}

Routine DataManager::CountPlayTime() {
    for (;;) {
        co_await WaitForSecondsRealtime{1.0f};
        data.timeTotal += 1.0f;
    }
}

void DataManager::OnGetData(const InstallSourceQuery& answer) {
    if (answer.IsSuccess() && !answer.Source().empty())
        referrer = "&source=" + HttpClient::EscapeURL(answer.Source());
}

Routine DataManager::LoadConfiguration() {
    Platform* platform = CurrentPlatform();
    if (platform && !Config::backend_url.empty()) {
        const double timeout = Config::settings_timeout;
        std::shared_ptr<HttpRequest> request =
            platform->Http().Get(Config::GetSettingsURL(data.userId.value_or("")), timeout);
        // The client fails the request at its time-out; the deadline here only guards
        // against a client that never answers, so start-up can never hang on it. It is
        // wall-clock time: a headless script may run many frames in no time at all,
        // and must not give up on a backend that is still answering.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout + 1.0);
        // A named wait: g++ 12 destroys a temporary holding captures twice across co_await.
        WaitUntil answered{[request, deadline] {
            return request->IsDone() || std::chrono::steady_clock::now() >= deadline;
        }};
        co_await std::move(answered);
        if (!request->IsDone()) {
            Log::Warning("Data",
                         "configuration request got no answer in {} s; using the local copy",
                         timeout);
        } else if (!request->IsSuccess()) {
            Log::Warning("Data", "configuration request failed ({}); using the local copy",
                         request->Error().empty() ? fmt::format("HTTP {}", request->Status())
                                                  : request->Error());
        } else {
            TryBackend(request->Body());
        }
    }
    if (!gameData) LoadLocalConfig();
    FinishConfiguration();
}

bool DataManager::TryBackend(const std::string& body) {
    return Adopt(body, {"backend", "using the local copy", true});
}

void DataManager::LoadLocalConfig() {
    if (!_jsonFile.empty()) {
        if (const auto bytes = SaveFileStore::ReadFile(_jsonFile)) {
            if (Adopt(std::string(bytes->begin(), bytes->end()),
                      {"cached", "using the built-in copy", true}))
                return;
        }
    }
    LoadHardcodedJSON();
}

void DataManager::LoadHardcodedJSON() {
    const std::string file = BuiltInConfigFile();
    const auto bytes = SaveFileStore::ReadFile(file);
    if (!bytes) {
        Log::Error("Data", "built-in configuration {} cannot be read", file);
        return;
    }
    // The last resort: taken whatever its version.
    Adopt(std::string(bytes->begin(), bytes->end()), {"built-in", "no configuration", false});
}

bool DataManager::Adopt(std::string text, const ConfigSource& source) {
    // Outside text is refused before parsing when it is far larger or deeper than any
    // real document; the built-in copy is ours and always parsed.
    if (source.checkVersion &&
        !ConfigTextGuard::Admits(text, fmt::format("{} configuration", source.name)))
        return false;
    GameDataReadResult read = GameDataReader::Read(text);
    const auto level = source.checkVersion ? LogLevel::Warning : LogLevel::Error;
    if (!read.document) {
        Log::Write(level, "Data",
                   fmt::format("{} configuration unusable ({}); {}", source.name, read.error,
                               source.fallback));
        return false;
    }
    if (source.checkVersion && read.document->version < Config::version_required) {
        Log::Warning("Data", "{} configuration version {} is below {}; {}", source.name,
                     read.document->version, Config::version_required, source.fallback);
        return false;
    }
    gameData = std::move(read.document);
    _configText = std::move(text);
    return true;
}

void DataManager::FinishConfiguration() {
    if (!gameData || !gameData->gameData || !gameData->gameData->settings) {
        Log::Error("Data", "no usable configuration; the game cannot start");
        return;
    }
    if (!_jsonFile.empty()) {
        std::string error;
        if (!SaveFileStore::WriteFileAtomically(_jsonFile, _configText, &error))
            Log::Warning("Data", "configuration not cached: {}", error);
    }

    const GameData& game = *gameData->gameData;
    const SettingsData& settings = *game.settings;
    if (!data.userInited) {
        data.bones = settings.startBones;
        data.bolts = settings.startBolts;
        data.showRange = settings.showShootingRange;
        data.currentLanguage = GetDefaultLanguage();
        data.userInited = true;
    }
    translations.translations = game.translations;
    CheckIfLanguageExists();
    if (settings.screenRecording && hooks.startScreenRecording)
        hooks.startScreenRecording(Config::screen_recording_key);
    AdjustWaves();
    StartupTimeline::Mark("configuration");
    _dataLoaded = true;
    _loadProgress = 0.75f;

    SceneManager& scenes = GetWorld().Scenes();
    const Scene* active = scenes.ActiveScene();
    const bool inGameScene = active && active->Name() == kGameScene;
    if (!inGameScene && !scenes.GetScene(kGameScene)) LoadMainScene();
    EventBroker::ExecuteEvent(Events::DataLoaded);
}

void DataManager::LoadMainScene() {
    StartRoutine(WaitForGameScene(GetWorld().Scenes().LoadSceneAsync(kGameScene)));
}

Routine DataManager::WaitForGameScene(std::shared_ptr<AsyncOperation> load) {
    _loadProgress = std::max(_loadProgress, 0.8f);
    co_await load;
    _loadProgress = 1.0f;
    EventBroker::ExecuteEvent(Events::DataLoaded);
}

}  // namespace dusk::game
