#pragma once
// The run state the heads-up display reads and the one command it gives (start a
// run), in one place: the waves, whether a wave runs, the tutorial's mode.
namespace dusk::game {

/// The highest wave the player ever reached; 0 without a save record.
int HighestWave();
/// The wave counter of the run (0 before the first wave).
int CurrentWave();
/// The number the next wave will have.
int NextWave();
/// The tutorial runs its steps (no tutorial part in this scene: false).
bool TutorialMode();
/// Zombies in the running wave.
int EnemiesInWave();
/// The game over is pending or shown.
bool IsGameOver();
/// Starts a run from the wave button; false when there is no wave manager.
bool StartRun();

}  // namespace dusk::game
