#pragma once
// Where a zombie's death and attacks reach parts of the game that live
// elsewhere: the loot on the map and the sound. Each hook may be empty; the
// part that owns the effect sets it when it is created.
#include <functional>
#include <string_view>

#include "engine/core/Vector3.h"

namespace dusk::game {

struct EnemyData;

struct EnemyHooks {
    /// The bones a kill paid, shown where the zombie fell.
    std::function<void(Vector3 position, float bones)> coinIndicator;
    /// A loot bag at the kill: the zombie's maximum health as bone reward and its record's
    /// loot chances.
    std::function<void(Vector3 position, float boneReward, const EnemyData& data)> dropBag;
    /// A round-robin sound clip by id (attack and death sounds).
    std::function<void(std::string_view clipId)> playRoundRobinClip;
};

}  // namespace dusk::game
