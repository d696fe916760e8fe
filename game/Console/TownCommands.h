#pragma once
// The town's console commands: the spots and buildings as they stand, building
// through the build menu's own path, finishing construction, unlocking an
// extended spot and damaging a building (docs/console.md).
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class TownCommands {
public:
    /// Adds "spots", "buildings", "build", "finish-construction", "unlock-spot" and
    /// "damage-building" to `console`.
    static void Register(Console& console);
    /// The town at a glance for "state"; null while the game scene has no building manager.
    static nlohmann::json DescribeTown();
};

}  // namespace dusk::game
