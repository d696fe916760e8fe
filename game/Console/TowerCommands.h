#pragma once
// The towers' console commands, `towers` and `shots` (docs/console.md). They
// only look; they answer "ok": false while the game scene is not there.
namespace dusk {
class Console;
}

namespace dusk::game {

class TowerCommands {
public:
    /// Adds `towers` and `shots` to `console`.
    static void Register(Console& console);
};

}  // namespace dusk::game
