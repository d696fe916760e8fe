#pragma once
// Raising the minimum tower level (the settings list "tower_level_upgrade"):
// step k − 1 of the list takes the save's minTowerLevel from k to k + 1 once the
// player has reached its wave and pays its bolts; every active tower below the
// new minimum is raised to it. New towers are built at the minimum.
namespace dusk::game {

struct TowerLevelUpgrade;

class TowerLevelUpgrader {
public:
    /// The next step, or none at the end of the list (or without a document).
    static const TowerLevelUpgrade* NextStep();
    /// Whether the next step is offered: it exists and its wave has been reached.
    static bool CanUpgrade();
    /// Pays the next step and raises the level; false (nothing changed) when it is not
    /// offered or the wallet cannot pay.
    static bool Upgrade();
};

}  // namespace dusk::game
