#pragma once
// A townsperson: damageable like a building, counted by the worker manager.
// For now it holds only what the population counts read; walking, gathering,
// panic, building and turning into a zombie build on it.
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
