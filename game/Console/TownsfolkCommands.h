#pragma once
// The townsfolk's console commands: farmers, workers and loot bags as they stand,
// and the population counts that "state" adds (docs/console.md).
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class TownsfolkCommands {
public:
    /// Adds "farmers", "workers" and "loot" to `console`.
    static void Register(Console& console);
    /// The worker manager's counts for "state"; null while there is no worker manager.
    static nlohmann::json DescribePopulation();
};

}  // namespace dusk::game
