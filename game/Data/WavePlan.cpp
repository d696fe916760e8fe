#include "game/Data/WavePlan.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace dusk::game {

namespace {

constexpr int kReusedWaves = 5;

// An entry's id and count, or false when the entry cannot be used.
bool ReadEntry(const WaveEntry& entry, float modifier, std::int32_t& id, int& count) {
    if (entry.size() < 3) {
        Log::Warning("Wave", "a wave entry has {} numbers, needs 3 (angle, id, count); skipped",
                     entry.size());
        return false;
    }
    // The id is truncated towards zero, as the table's numbers are read as float.
    const float rawId = std::trunc(entry[1]);
    if (!std::isfinite(rawId) || rawId < static_cast<float>(INT32_MIN) ||
        rawId >= static_cast<float>(INT32_MAX)) {
        Log::Warning("Wave", "a wave entry names enemy id {}, outside 32 bits; skipped", entry[1]);
        return false;
    }
    id = static_cast<std::int32_t>(rawId);
    count = WavePlan::Count(entry[2], modifier);
    return true;
}

}  // namespace

WaveChoice WavePlan::Choose(int wave, int tableSize, float increasePercent) {
    WaveChoice choice;
    if (tableSize <= 0) return choice;
    if (wave >= 0 && wave < tableSize) {
        choice.index = wave;
        return choice;
    }
    if (tableSize < kReusedWaves)
        Log::Warning("Wave",
                     "the wave table holds {} waves, needs at least {}; reusing all of them",
                     tableSize, kReusedWaves);
    const int first = tableSize < kReusedWaves ? 0 : tableSize - kReusedWaves;
    choice.index = Random::Range(first, tableSize);
    const int past = wave < 0 ? 0 : wave - tableSize + 1;
    choice.modifier = 1.0f + increasePercent * static_cast<float>(past);
    return choice;
}

int WavePlan::Count(float base, float modifier) {
    const float product = base * modifier;  // single precision, as the table was tuned
    if (!std::isfinite(product) || product <= 0.0f) return 0;
    if (product >= static_cast<float>(kMaxEntryCount)) {
        Log::Warning("Wave", "a wave entry asks for {} zombies; clamped to {}", product,
                     kMaxEntryCount);
        return kMaxEntryCount;
    }
    // nearbyint rounds halves to even under the default rounding mode.
    if (std::fegetround() != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    return static_cast<int>(std::nearbyint(product));
}

int WavePlan::Build(const WaveData& wave, float modifier, std::vector<EnemySpawn>& out) {
    struct Counted {
        std::int32_t id;
        int count;
        float angle;
    };
    std::vector<Counted> entries;
    entries.reserve(wave.size());
    int most = 0;
    for (const WaveEntry& entry : wave) {
        Counted c{};
        if (!ReadEntry(entry, modifier, c.id, c.count)) continue;
        c.angle = entry[0];
        entries.push_back(c);
        if (c.count > most) most = c.count;
    }
    const size_t before = out.size();
    // One of every entry per pass, so the entries are interleaved in the spawn order.
    for (int pass = 0; pass < most; ++pass)
        for (const Counted& c : entries)
            if (pass < c.count) out.push_back({c.id, c.angle});
    return static_cast<int>(out.size() - before);
}

}  // namespace dusk::game
