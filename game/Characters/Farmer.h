#pragma once
// A townsperson: damageable like a building, counted by the worker manager.
// It holds what the population counts and the town read.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "game/Targetable.h"

namespace dusk::game {

class Building;
class Hut;

class Farmer : public Targetable {
public:
    /// The building this farmer is assigned to build, or none.
    Ref<Building> building;
    /// The hut this farmer shelters in, or none.
    Ref<Hut> homeHut;
    /// Turning into a zombie.
    bool transformingToEnemy = false;
    /// Carrying gathered gold home.
    bool gatheredGold = false;

    /// Inside a hut (its object hidden).
    bool IsHidingInHut() const { return _isHidingInHut; }
    /// Shown, not building anything and not carrying gold: free for new work.
    bool IsAvailable() const;
    /// Goes into its hut: hidden until it stops hiding.
    void HideInHut();
    /// Comes out of its hut and is shown again.
    void StopHiding();

    void Describe(nlohmann::json& out) const override;

protected:
    bool _isHidingInHut = false;
};

}  // namespace dusk::game
