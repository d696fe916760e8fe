#pragma once
// The console command `sounds [N]` (docs/console.md): the last sounds the sound
// manager started and the tune playing now.
namespace dusk {
class Console;
}

namespace dusk::game {

/// Registers `sounds` on `console`.
void RegisterSoundCommands(Console& console);

}  // namespace dusk::game
