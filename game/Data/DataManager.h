#pragma once
// The first object of the program, alive for the whole run: it owns the save
// record, the configuration document in force and the translation tables, runs
// the start sequence (save file, install source, configuration from backend,
// cache or built-in copy, new-player set-up, "Data.Loaded", the game scene),
// answers the application's focus, pause and quit with the right save, counts
// play time and holds the frame-rate preference. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/app/ApplicationListener.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "game/Data/DataManagerHooks.h"
#include "game/Data/GameMasterData.h"
#include "game/Data/GameTranslations.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileStore.h"

namespace dusk {
class Console;
class InstallSourceQuery;
}  // namespace dusk

namespace dusk::game {

class DataManager : public Component, public ApplicationListener {
public:
    static inline Ref<DataManager> Instance;

    /// Name of the game scene loaded on top of the start scene.
    static constexpr const char* kGameScene = "GameScene";

    /// The player's save record; replaced by the loaded one in the first frame.
    SaveData data;
    /// The configuration document in force; absent until the start sequence chose one.
    std::optional<GameMasterData> gameData;
    GameTranslations translations;
    /// A restart of the game scene is under way (set by the game-over screen).
    bool reloading = false;
    /// The application has input focus; read through Focus().
    bool focus = true;
    /// "&source=" + the URL-escaped install source, or empty.
    std::string referrer;
    /// The data manager's seam (game/README.md, "Seams"): calls to parts without a class.
    DataManagerHooks hooks;

    DataManager();
    ~DataManager() override;

    /// The configuration is in force and the new-player set-up is done.
    bool IsDataLoaded() const { return _dataLoaded; }
    /// How far the start sequence has come, 0–1 (1 once the game scene is loaded);
    /// the loading screen shows it.
    float LoadProgress() const { return _loadProgress; }
    /// Period of the daily reward, in seconds.
    float TimeReward() const { return _timeReward; }
    bool Focus() const { return focus; }
    /// A Reset turned saving off for the rest of this run.
    bool IsSavingOff() const { return _doNotSave; }
    /// The configuration text in force (what was written to the cache).
    const std::string& ConfigText() const { return _configText; }
    const std::string& SaveGameFile() const { return _saveGameFile; }
    const std::string& JsonFile() const { return _jsonFile; }

    /// Starts loading the game scene additively; raises "Data.Loaded" once it is loaded.
    void LoadMainScene();
    /// The language code for the device's language.
    std::string GetDefaultLanguage() const;
    /// Makes data.currentLanguage a language the translation tables hold ("en" otherwise).
    void CheckIfLanguageExists();
    /// With autoStartNextWave: wave = max(0, highestWave - decreaseWaveWhenLost).
    void AdjustWaves();

    /// Reads the save file (or its backup) into `data`, repairs it, counts the start.
    void Load();
    /// Writes `data` unless the new-player set-up is not done, a Reset forbade saving
    /// or a save is being written. True when the file was written.
    bool Save();
    /// Captures the town's buildings and farmers into `data`, then Save().
    bool SaveLevel();
    /// Repairs a loaded or new record (user id, sound switches, lists, frame rate).
    void FixDataAfterLoad();
    /// Deletes the save file, starts a new record and forbids saving for this run.
    void Reset();
    /// Target frame rate 60 when data.performance is 60, else the platform default.
    void SetFrameRate();
    /// Now (local clock) is at least TimeReward() seconds after the last daily claim.
    bool CanClaimDaily() const;
    /// Schedules the local notifications for the time the app is away.
    void SetupNotifications();

    /// Focus gained: idle income check; lost between waves: Save().
    void OnApplicationFocus(bool hasFocus) override;
    /// To the background: the save that fits the moment, notifications, a "quit" report.
    /// Back: every scheduled notification is cancelled.
    void OnApplicationPause(bool paused) override;
    /// The same save as going to the background, notifications, a "quit" report.
    void OnApplicationQuit() override;

    /// The app's version text as the platform reports it ("0.0.0" without a platform).
    static std::string AppVersion();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine StartSequence();
    Routine CountPlayTime();
    Routine LoadConfiguration();
    Routine WaitForGameScene(std::shared_ptr<AsyncOperation> load);
    void OnGetData(const InstallSourceQuery& answer);
    // Where a configuration text came from, for the log lines; whether its version
    // must reach Config::version_required.
    struct ConfigSource {
        const char* name;
        const char* fallback;  // what is used instead when it is refused
        bool checkVersion;
    };
    bool TryBackend(const std::string& body);
    /// Reads `text`; adopts it as the document in force when usable. False: refused, logged.
    bool Adopt(std::string text, const ConfigSource& source);
    void LoadLocalConfig();
    void LoadHardcodedJSON();
    void FinishConfiguration();
    void SaveForLeaving();

    std::string _saveGameFile;
    std::string _jsonFile;
    std::unique_ptr<SaveFileStore> _store;
    std::string _configText;
    bool _dataLoaded = false;
    float _loadProgress = 0.0f;
    float _timeReward = 86400.0f;
    bool _doNotSave = false;
    bool _saving = false;
};

}  // namespace dusk::game
