#pragma once
// The arithmetic that turns the wave table ("waves_v2") into a wave's spawn
// list: which table wave a save wave plays, by how much its counts grow past
// the end of the table, and the interleaved order of the spawns. Plain
// functions over the records, so the rules are tested without a scene.
#include <vector>

#include "game/Data/EnemySpawn.h"
#include "game/Data/GameData.h"

namespace dusk::game {

/// The table wave a save wave plays and its count multiplier.
struct WaveChoice {
    int index = -1;  ///< into the table; -1 when the table is empty
    float modifier = 1;
};

class WavePlan {
public:
    /// Most spawns one entry may ask for; a larger count is clamped (and logged).
    static constexpr int kMaxEntryCount = 10000;

    /// Inside the table: wave `wave` with modifier 1. Past its end: a wave drawn
    /// uniformly among the last five and 1 + increasePercent × (wave − n + 1). A
    /// table of fewer than five draws among all it has (logged).
    static WaveChoice Choose(int wave, int tableSize, float increasePercent);
    /// base × modifier in single precision, to the nearest integer with halves to
    /// the even neighbour; 0 for a negative or non-finite product.
    static int Count(float base, float modifier);
    /// Appends the wave's spawns to `out` in passes: each pass takes one of every
    /// entry whose count is not yet used up, in entry order. Entries shorter than
    /// three numbers or naming an id outside 32 bits are skipped with a log line.
    /// Returns how many were appended.
    static int Build(const WaveData& wave, float modifier, std::vector<EnemySpawn>& out);
};

}  // namespace dusk::game
