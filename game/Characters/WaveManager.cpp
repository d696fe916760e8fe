/*
 * Drives a run from wave to wave. PrepareWave fills the spawn list, SpawnRoutine works through it,
 * and when no enemy or turning farmer is left, EndWaveRoutine raises the wave number and either
 * starts the next wave or ends the run. Events for deaths, worker changes and lost targets feed
 * the same counters. _enemiesToKill decides when a wave is over, while _endWaveRunning and
 * _gameOver keep its end and the run's end from starting twice. After GameOver, FinishGame has to
 * run before another game over can take effect.
 */
#include "game/Characters/WaveManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/WavePlan.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/RandomManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/UpgradeManager.h"

namespace dusk::game {

namespace {

constexpr float kSpawnDelay = 2.0f;
constexpr float kLoseCheckDelay = 5.0f;
constexpr float kSpawnCapRecheck = 1.0f;
constexpr float kEndWaveDelay = 2.0f;
constexpr float kGameOverDelay = 3.0f;
// Added to a factor of 1 for each finished wave and once more for a win. A run won after one wave
// pays 1 + 0.3 + 0.3 = 1.6; one lost in its fourth wave pays 1 + 3 * 0.3 = 1.9.
constexpr float kRewardModifierPerWave = 0.3f;

// Looks the settings up at each call, so newly loaded data takes effect at once. Until then the
// defaults stand in; they are static because a reference is returned.
const SettingsData& Settings() {
    static const SettingsData defaults;
    const SettingsData* settings = CurrentData::Settings();
    return settings ? *settings : defaults;
}

}  // namespace

void WaveManager::Awake() {
    SetupSingleton(this, Instance, false);
    Listen(*this, Events::EnemyDied, &WaveManager::OnEnemyDied);
    Listen(*this, Events::DataLoaded, &WaveManager::OnDataLoaded);
    Listen(*this, Events::TargetDied, &WaveManager::OnTargetDied);
    Listen(*this, Events::WorkersChange, &WaveManager::OnWorkersChange);
}

void WaveManager::OnWorkersChange() {
    // A turning farmer counts until it is a zombie; one that leaves without becoming one
    // brings no death that would count again, and the wave would wait for good.
    if (!_isWaveActive || _gameOver || PendingSpawns() > 0) return;
    // A fresh count replaces the running one here, because a farmer who left the town without
    // turning lowers no counter by himself.
    _enemiesToKill = GetTransformingFarmers() +
                     (EnemyManager::Instance ? EnemyManager::Instance->AliveEnemies() : 0);
    if (_enemiesToKill <= 0 && !_endWaveRunning) _endWaveRoutine = StartRoutine(EndWaveRoutine());
}

void WaveManager::OnEnable() {
    StartRoutine(Groans());
}

// The wave number lives in the save alone, so it reads 0 until a save is loaded, and changing the
// save changes the wave.
int WaveManager::Wave() const {
    const SaveData* save = CurrentData::Save();
    return save ? save->wave : 0;
}

int WaveManager::HighestWave() const {
    const SaveData* save = CurrentData::Save();
    return save ? save->highestWave : 0;
}

void WaveManager::OnDataLoaded() {
    // A wave being fought keeps its list; the repeated start-up raise must not reset it.
    if (!_isWaveActive) PrepareWave();
}

void WaveManager::PrepareWave() {
    _enemiesToKill = 0;
    _enemiesSpawned = 0;
    _modifier = 1.0f;
    _listToSpawn.clear();
    _nextSpawn = 0;
    _waveData = nullptr;
    _loggedEmptySpawn = false;

    const std::vector<WaveData>* table = CurrentData::Table(&GameData::waves);
    const int n = table ? static_cast<int>(table->size()) : 0;
    const WaveChoice choice = WavePlan::Choose(Wave(), n, Settings().waveIncreasePercent);
    if (choice.index >= 0) {
        // Points into the configuration's table and does not own the entry; each PrepareWave sets
        // it anew.
        _waveData = &(*table)[choice.index];
        _modifier = choice.modifier;
        _enemiesToKill = WavePlan::Build(*_waveData, _modifier, _listToSpawn);
    } else if (!_loggedNoTable) {
        // A document without waves plays empty waves; said once, not at every wave.
        _loggedNoTable = true;
        Log::Info("Wave", "the configuration has no waves; every wave is empty");
    }
    enemiesInWave = _enemiesToKill;

    if (EnemyManager* enemies = EnemyManager::Instance.Get()) {
        // Cleared first, so that a town in which no building is found leaves no target from the
        // wave before.
        enemies->finalTarget.Reset();
        if (const BuildingManager* town = BuildingManager::Instance.Get()) {
            if (Building* closest = town->FindClosestBuilding(town->GetTownCenter(true), false))
                enemies->finalTarget = &closest->GetGameObject();
        }
    }
    EventBroker::ExecuteEvent(Events::WaveReady);
}

void WaveManager::StartFirstWave() {
    if (DataManager* data = CurrentData::Manager()) data->SaveLevel();
    // Before anything of the run draws: a wave's draws must not depend on what came
    // before it, so that a game restarted between runs plays on as if it had carried on.
    RandomManager::SeedWave(Wave());
    RestartErrands();
    PrepareWave();
    PlaySound("ui-wave-start");
    _rewardModifier = 1.0f;
    civiliansLost = 0;
    _civiliansGained = 0;
    collectedGold = 0.0f;
    const BuildingManager* town = BuildingManager::Instance.Get();
    const WorkerManager* workers = WorkerManager::Instance.Get();
    // Fixed for the whole run: with room for 6 in the huts and 9 workers, 6 are protected.
    // EndWaveRoutine counts them towards the population limit, and FinishGame brings them back.
    _protectedCivilians =
        std::min(town ? town->GetTotalHutCapacity() : 0, workers ? workers->GetTotalWorkers() : 0);
    StartWave();
}

void WaveManager::RestartErrands() {
    // The save keeps where each farmer stands, not the errand under way: a run starts
    // from what the save holds, so a game restarted between runs plays it the same.
    const WorkerManager* workers = WorkerManager::Instance.Get();
    if (!workers) return;
    for (const Ref<Farmer>& ref : workers->farmers)
        if (Farmer* farmer = ref.Get(); farmer && farmer->GetGameObject().ActiveInHierarchy())
            farmer->StartAfresh();
}

void WaveManager::StartWave() {
    _spawnRoutine = StartRoutine(SpawnRoutine());
    // Drops the handles of finished checks, so the list does not grow with each wave. A check
    // still waiting stays in it, so that StopWaveRoutines can reach it.
    std::erase_if(_loseChecks, [](const RoutineHandle& h) { return !h.IsRunning(); });
    // A town that starts with neither towers nor workers may lose nothing more and so raise no
    // TargetDied; this delayed check ends such a run.
    _loseChecks.push_back(StartRoutine(LoseCheckLater()));
}

Routine WaveManager::SpawnRoutine() {
    // Set before WaveStart is raised, so that listeners already find the wave active.
    _isWaveActive = true;
    EventBroker::ExecuteEvent(Events::WaveStart);
    LogAnalytics("wave_start");
    const BuildingManager* town = BuildingManager::Instance.Get();
    _buildingDistance = town ? town->GetTownRadius() : 0.0f;

    co_await WaitForSeconds{kSpawnDelay};
    while (PendingSpawns() > 0) {
        // The entry is copied and the index moved on before the spawn, so code that runs during
        // SpawnEnemy no longer finds this entry next in line.
        const EnemySpawn spawn = _listToSpawn[_nextSpawn++];
        EnemyManager* enemies = EnemyManager::Instance.Get();
        if (enemies && enemies->SpawnEnemy(spawn.enemyId, spawn.angle, EnemyBehavior::Attack)) {
            ++_enemiesSpawned;
        } else {
            // A spawn that makes no zombie would hold the wave open for ever.
            if (!_loggedEmptySpawn) {
                _loggedEmptySpawn = true;
                Log::Warning("Wave", "enemy id {} spawns no zombie; it does not count for the wave",
                             spawn.enemyId);
            }
            // Both totals shrink together: of 10 planned enemies with one failed spawn, 9 are left
            // to kill out of 9 in the wave.
            --_enemiesToKill;
            --enemiesInWave;
        }
        // The comparison is strict, so with a limit of 20 the pause begins at 21 and lasts until a
        // death brings the count back to 20. Below that, spawns follow each other without a wait.
        while (_enemiesSpawned > Settings().zombiesInWaveLimit)
            co_await WaitForSeconds{kSpawnCapRecheck};
    }
    // The list is empty: the count from the living may close the wave, also when
    // nothing was spawned at all.
    if (!_gameOver) {
        _enemiesToKill = GetTransformingFarmers() +
                         (EnemyManager::Instance ? EnemyManager::Instance->AliveEnemies() : 0);
        EventBroker::ExecuteEvent(Events::WaveProgress, _enemiesToKill);
        if (_enemiesToKill <= 0 && !_endWaveRunning)
            _endWaveRoutine = StartRoutine(EndWaveRoutine());
    }
}

Routine WaveManager::LoseCheckLater() {
    co_await WaitForSeconds{kLoseCheckDelay};
    CheckLoseConditions();
}

// While spawns are pending, the planned number minus the deaths is the progress. After the last
// spawn a head count takes over: 3 living enemies and 1 turning farmer make 4, whatever the
// running count had been.
void WaveManager::OnEnemyDied() {
    --_enemiesToKill;
    --_enemiesSpawned;
    // While the run is being ended, deaths only count.
    if (_gameOver) return;
    int progress = _enemiesToKill;
    if (PendingSpawns() == 0) {
        _enemiesToKill = GetTransformingFarmers() +
                         (EnemyManager::Instance ? EnemyManager::Instance->AliveEnemies() : 0);
        progress = _enemiesToKill;
    }
    EventBroker::ExecuteEvent(Events::WaveProgress, progress);
    // Deaths outside a wave must not end one, and several deaths during the closing delay must not
    // start a second ending.
    if (_enemiesToKill <= 0 && _isWaveActive && !_endWaveRunning)
        _endWaveRoutine = StartRoutine(EndWaveRoutine());
}

Routine WaveManager::EndWaveRoutine() {
    if (_endWaveRunning) co_return;
    _endWaveRunning = true;
    // A farmer may begin to turn after the count has reached zero, so the routine waits once more
    // before the wave counts as finished.
    co_await WaitUntil{[this] { return PendingSpawns() == 0 && GetTransformingFarmers() == 0; }};
    co_await WaitForSeconds{kEndWaveDelay};

    if (SaveData* save = CurrentData::Save()) {
        // Raised before StartNextWave, which seeds the random draws and picks the wave data from
        // this number.
        save->wave += 1;
        if (save->wave > save->highestWave) save->highestWave = save->wave;
    }
    _rewardModifier += kRewardModifierPerWave;
    const WorkerManager* workers = WorkerManager::Instance.Get();
    _civiliansGained += workers ? workers->GetFarmerCountSpawn(false) : 0;
    const int limit = Settings().populationLimit;
    // Keeps gained and protected civilians together within the limit: with a limit of 50, 40
    // protected and 13 gained, the gain is cut to 10.
    if (_civiliansGained + _protectedCivilians > limit)
        _civiliansGained = limit - _protectedCivilians;
    // Cleared before the next wave starts, because a flag left set would stop that wave from ever
    // ending.
    _endWaveRunning = false;

    if (Settings().autoStartNextWave)
        StartNextWave();
    else
        GameOver(true);
}

// Continues the same run: the reward factor, the gained civilians and the protected count carry
// over, whereas StartFirstWave sets them afresh. Seeding comes before PrepareWave, as it does
// there.
void WaveManager::StartNextWave() {
    LogAnalytics("wave_end");
    SendStats("&type=completed");
    RandomManager::SeedWave(Wave());
    PrepareWave();
    if (QuestManager* quests = QuestManager::Instance.Get())
        quests->IncreaseQuestProgress("waves_finished", 1.0f);
    StartWave();
}

void WaveManager::OnTargetDied() {
    if (_isWaveActive) CheckLoseConditions();
}

// The run is lost only when both towers and workers are gone; one of either keeps it alive. A
// missing manager counts as zero.
void WaveManager::CheckLoseConditions() {
    const BuildingManager* town = BuildingManager::Instance.Get();
    const WorkerManager* workers = WorkerManager::Instance.Get();
    const int towers = town ? town->CountActiveTowers() : 0;
    const int free = workers ? workers->CountActiveWorkers() : 0;
    if (towers <= 0 && free <= 0) GameOver(false);
}

void WaveManager::GameOver(bool won) {
    // The first verdict stands: if the last tower falls during the delay after a win, the run
    // remains won.
    if (_gameOver) return;
    _gameOver = true;
    // The run is decided: no more spawns, no wave end, no second lose check.
    StopWaveRoutines();
    StartRoutine(GameOverRoutine(won));
}

void WaveManager::StopWaveRoutines() {
    if (_spawnRoutine) StopRoutine(_spawnRoutine);
    if (_endWaveRoutine) StopRoutine(_endWaveRoutine);
    // A stopped routine never reaches the line that clears its own flag, so it is cleared here;
    // otherwise no later wave could end.
    _endWaveRunning = false;
    for (const RoutineHandle& check : _loseChecks) StopRoutine(check);
    _loseChecks.clear();
}

Routine WaveManager::GameOverRoutine(bool won) {
    co_await WaitForSeconds{kGameOverDelay};
    if (hooks.tutorialGameOver) hooks.tutorialGameOver();
    Time::SetTimeScale(1.0f);
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) enemies->DisableAllEnemies();
    // Moves the index past the last entry, so nothing of the abandoned list is left to spawn.
    _nextSpawn = _listToSpawn.size();
    _gameOverShown = true;
    EventBroker::ExecuteEvent(Events::GameOver);
    LogAnalytics("game_over");
    if (won) {
        SendStats("&type=won");
        // Added before the reward menu receives the factor. _gameOver stays set while the menu is
        // shown, and FinishGame clears it.
        _rewardModifier += kRewardModifierPerWave;
    } else {
        SendStats("&type=failed");
    }
    if (hooks.rewardMenu) hooks.rewardMenu(_rewardModifier, _civiliansGained, civiliansLost, won);
}

void WaveManager::FinishGame() {
    if (BuildingManager* town = BuildingManager::Instance.Get()) town->Rebuild();
    if (WorkerManager* workers = WorkerManager::Instance.Get()) {
        // Leaves the town with somebody even when the run cost it all its workers and no civilians
        // were protected or gained.
        if (workers->GetTotalWorkers() < 1) workers->SpawnWorker();
        workers->SpawnProtectedWorkers(_protectedCivilians);
        workers->SpawnExtraWorkers(_civiliansGained);
    }
    DataManager* data = CurrentData::Manager();
    if (data) data->AdjustWaves();
    // The flags fall before WaveEnd is raised, so listeners see an idle town. The PrepareWave at
    // the end may then replace the spawn list, with the spawn routine stopped.
    _isWaveActive = false;
    _gameOver = false;
    _gameOverShown = false;
    StopWaveRoutines();
    EventBroker::ExecuteEvent(Events::WaveEnd);
    PlaySound("ui-wave-completed");
    LogAnalytics("wave_end");
    SendStats("&type=completed");
    if (hooks.tutorialAfterRun) hooks.tutorialAfterRun();
    if (data) data->SaveLevel();
    // The idle town shows what the next run will bring.
    PrepareWave();
}

void WaveManager::FinishWave() {
    Time::SetTimeScale(1.0f);
    if (hooks.waveRewardMenu) hooks.waveRewardMenu();
}

// Closes a single wave without touching the run's totals, the protected civilians or _gameOver,
// which FinishGame handles.
void WaveManager::ContinueAfterWave() {
    _isWaveActive = false;
    EventBroker::ExecuteEvent(Events::WaveEnd);
    PlaySound("ui-wave-completed");
    LogAnalytics("wave_end");
    SendStats("&type=completed");
    PrepareWave();
    if (BuildingManager* town = BuildingManager::Instance.Get()) town->Rebuild();
    if (DataManager* data = CurrentData::Manager()) data->SaveLevel();
    if (hooks.tutorialAfterRun) hooks.tutorialAfterRun();
    if (QuestManager* quests = QuestManager::Instance.Get())
        quests->IncreaseQuestProgress("waves_finished", 1.0f);
    if (hooks.afterWaveInterstitial) hooks.afterWaveInterstitial();
}

// For an enemy that joins outside the spawn list: both totals rise, so that progress and wave size
// stay in step.
void WaveManager::EnemyInWaveIncrease() {
    ++_enemiesToKill;
    ++enemiesInWave;
}

std::vector<VictoryOffer> WaveManager::ComposeVictoryOffers() {
    const Victory* victory = CurrentData::Table(&GameData::victory);
    if (!victory || !victory->rewards) return {};
    const UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    // An upgrade may be offered while it can still rise: level 3 of 5 is open, level 5 of 5 is
    // not. An unknown id, or no upgrade manager, counts as closed.
    auto open = [upgrades](const std::string& id) {
        const UpgradeData* line = upgrades ? upgrades->GetUpgrade(id) : nullptr;
        return line && line->GetSavedLevel() < line->MaxLevel();
    };
    return VictoryOffers::Compose(*victory->rewards, HighestWave(), open, _offerRandom);
}

int WaveManager::GetTransformingFarmers() const {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    return workers ? workers->FarmersTransformingCount() : 0;
}

Routine WaveManager::Groans() {
    for (;;) {
        // The pause is 0.2 seconds plus a share of 0.8, so a draw of 0.5 waits 0.6 seconds. The
        // loop keeps running between waves and merely stays silent then.
        co_await WaitForSeconds{0.2f + 0.8f * static_cast<float>(_groanPace.NextDouble())};
        if (SoundManager* sound = SoundManager::Instance.Get(); sound && _isWaveActive)
            sound->PlayZombieGroan();
    }
}

void WaveManager::PlaySound(std::string_view id) const {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(std::string(id));
}

void WaveManager::LogAnalytics(const char* event) const {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->LogEvent(event);
}

void WaveManager::SendStats(const char* type) const {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->SendStats(type);
}

void WaveManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["wave"] = Wave();
    out["isWaveActive"] = _isWaveActive;
    out["isGameOver"] = _gameOver;
    out["enemiesToKill"] = _enemiesToKill;
    out["enemiesInWave"] = enemiesInWave;
    out["enemiesSpawned"] = _enemiesSpawned;
    out["pending"] = PendingSpawns();
    out["modifier"] = _modifier;
}

}  // namespace dusk::game
