#pragma once
// `hash`: one digest of the run's state (docs/console.md), so two runs with the
// same seed, configuration and script can be compared wave by wave; `ready`: the
// frames up to the moment a (re)started game's town stands restored.
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Application;
class Console;
}  // namespace dusk

namespace dusk::game {

class HashCommands {
public:
    /// Adds `hash` and `ready` to `console`; `ready` runs frames of `app`.
    static void Register(Console& console, Application& app);
    /// The state the digest covers, part by part (what `hash` feeds FNV-1a).
    static nlohmann::json HashedState();
};

}  // namespace dusk::game
