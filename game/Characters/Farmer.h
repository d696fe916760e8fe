#pragma once
// A townsperson: damageable like a building, counted by the worker manager.
// It holds what the population counts read.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "game/Targetable.h"

namespace dusk::game {

class Farmer : public Targetable {
public:
    /// The building this farmer is assigned to build, or none.
    Ref<Component> building;
    /// The hut this farmer shelters in, or none.
    Ref<Component> homeHut;
    /// Turning into a zombie.
    bool transformingToEnemy = false;
    /// Carrying gathered gold home.
    bool gatheredGold = false;

    /// Inside a hut (its object hidden).
    bool IsHidingInHut() const { return _isHidingInHut; }
    /// Shown, not building anything and not carrying gold: free for new work.
    bool IsAvailable() const;

    void Describe(nlohmann::json& out) const override;

protected:
    bool _isHidingInHut = false;
};

}  // namespace dusk::game
