#pragma once
// `hash`: one digest of the run's state (docs/console.md), so two runs with the
// same seed, configuration and script can be compared wave by wave.
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class HashCommands {
public:
    /// Adds `hash` to `console`.
    static void Register(Console& console);
    /// The state the digest covers, part by part (what `hash` feeds FNV-1a).
    static nlohmann::json HashedState();
};

}  // namespace dusk::game
