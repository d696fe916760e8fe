#pragma once
// The towers' console commands, `towers` and `shots` (docs/console.md). They
// only look; they answer "ok": false while the game scene is not there.
namespace dusk {
class Console;
}

namespace dusk::game {

/// Registers `towers` and `shots` on `console`.
void RegisterTowerCommands(Console& console);

}  // namespace dusk::game
