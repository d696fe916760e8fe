#pragma once
// The economy's console commands: give, add-exp, buy-upgrade, buy-powerup, equip,
// unequip, quest-progress, claim-quest and state, documented in docs/console.md.
// They act through the managers' single instances, so they answer "ok": false
// while the game scene (or the data) is not there.
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class EconomyCommands {
public:
    /// Adds the economy's commands to `console`.
    static void Register(Console& console);

    /// What `state` answers: "wallet", "exp", "upgrades", "powerUps" and "quests". Looks
    /// only: it makes no save entries. Null when no configuration is in force.
    static nlohmann::json DescribeEconomy();
};

}  // namespace dusk::game
