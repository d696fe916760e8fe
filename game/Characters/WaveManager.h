#pragma once
// Runs the play loop. A run starts with the wave button (StartFirstWave): each
// wave is built from the wave table, spawned round the town under a cap of
// living zombies, counted down as zombies die, and followed at once by the next
// wave while `autoStartNextWave` holds. When the town has no working tower and
// no free farmer left the game is over; FinishGame then rebuilds the town, brings
// the population back and sets the wave counter back. The manager also keeps
// the run's counters and names the zombies' final point. A scene singleton.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Data/EnemySpawn.h"
#include "game/Data/GameData.h"
#include "game/Data/VictoryOffers.h"

namespace dusk::game {

/// Where the end of a run reaches screens that live elsewhere; each may be empty.
struct WaveHooks {
    /// Opens the reward menu; it calls FinishGame when the player continues.
    std::function<void(float rewardModifier, int civiliansGained, int civiliansLost, bool won)>
        rewardMenu;
    /// Opens the wave reward menu (FinishWave).
    std::function<void()> waveRewardMenu;
    /// The tutorial's power-up step ends with the run, and its slow-down flag clears.
    std::function<void()> tutorialGameOver;
    /// Starts the tutorial's initialisation timer after a run (tutorial mode only).
    std::function<void()> tutorialAfterRun;
    /// ContinueAfterWave is done: the ads part decides whether an interstitial is due.
    std::function<void()> afterWaveInterstitial;
};

class WaveManager : public Component {
public:
    static inline Ref<WaveManager> Instance;

    /// Size of the current wave (for the threat display).
    int enemiesInWave = 0;
    /// Bones collected from kills in the run.
    float collectedGold = 0.0f;
    /// Farmers lost to zombies in the run.
    int civiliansLost = 0;
    WaveHooks hooks;

    /// The wave button: saves the town, prepares and starts the run's first wave.
    void StartFirstWave();
    /// Builds the spawn list of the save's wave and names the final point; "Wave.Ready".
    void PrepareWave();
    void StartWave();
    void StartNextWave();
    void OnEnemyDied();
    /// Game over when no tower works and no farmer is free.
    void CheckLoseConditions();
    /// Ends the run after 3 s; a second call while one is pending is ignored.
    void GameOver(bool won);
    /// The reward menu's continue: rebuilds the town, restores the population, sets the
    /// wave back, "Wave.End", saves.
    void FinishGame();
    void FinishWave();
    void ContinueAfterWave();
    /// A farmer was lost to a zombie.
    void IncreaseFarmersLost() { ++civiliansLost; }
    /// A farmer turns into a zombie that joins the wave.
    void EnemyInWaveIncrease();
    int GetTransformingFarmers() const;
    /// The wave reward menu's offers from the configuration's victory rewards.
    std::vector<VictoryOffer> ComposeVictoryOffers();

    int Wave() const;
    int HighestWave() const;
    int NextWave() const { return Wave() + 1; }
    /// True while a run is in progress (from its first wave to FinishGame).
    bool IsWaveActive() const { return _isWaveActive; }
    bool IsGameOver() const { return _gameOver; }
    /// The game over has been announced ("Game.Over"): the reward menu's moment.
    bool IsGameOverShown() const { return _gameOverShown; }
    float BuildingDistance() const { return _buildingDistance; }
    int SavedCivilians() const { return _protectedCivilians; }
    int EnemiesToKill() const { return _enemiesToKill; }
    int EnemiesSpawned() const { return _enemiesSpawned; }
    float Modifier() const { return _modifier; }
    float RewardModifier() const { return _rewardModifier; }
    int CiviliansGained() const { return _civiliansGained; }
    /// Spawns of the current wave still to come.
    int PendingSpawns() const { return static_cast<int>(_listToSpawn.size() - _nextSpawn); }
    /// The next spawn still to come; only while PendingSpawns() > 0.
    const EnemySpawn& NextSpawn() const { return _listToSpawn[_nextSpawn]; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

    bool _isWaveActive = false;

private:
    Routine SpawnRoutine();
    Routine LoseCheckLater();
    Routine EndWaveRoutine();
    Routine GameOverRoutine(bool won);
    Routine Groans();
    void OnDataLoaded();
    /// Every farmer drops its errand and stands, to choose anew from where it is.
    void RestartErrands();
    void OnTargetDied();
    void OnWorkersChange();
    void StopWaveRoutines();
    void PlaySound(std::string_view id) const;
    void LogAnalytics(const char* event) const;
    void SendStats(const char* type) const;

    float _buildingDistance = 0.0f;
    bool _gameOver = false;
    bool _gameOverShown = false;
    int _enemiesToKill = 0;
    int _enemiesSpawned = 0;
    const WaveData* _waveData = nullptr;
    float _modifier = 1.0f;
    float _rewardModifier = 1.0f;
    int _civiliansGained = 0;
    int _protectedCivilians = 0;
    bool _endWaveRunning = false;
    std::vector<EnemySpawn> _listToSpawn;
    size_t _nextSpawn = 0;  // _listToSpawn before this index is spawned
    RoutineHandle _spawnRoutine;
    RoutineHandle _endWaveRoutine;
    std::vector<RoutineHandle> _loseChecks;
    bool _loggedEmptySpawn = false;
    bool _loggedNoTable = false;
    RandomGenerator _offerRandom = RandomGenerator::FromClock();
    // The groans' pace runs from the scene's start, not the run's: drawn from the shared
    // generator it would shift every draw of a run by when the game was started.
    RandomGenerator _groanPace{0x85ebca6bu};

    friend class WaveManagerTestAccess;
};

}  // namespace dusk::game
