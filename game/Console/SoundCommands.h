#pragma once
// The console command `sounds [N]` (docs/console.md): the last sounds the sound
// manager started and the tune playing now.
namespace dusk {
class Console;
}

namespace dusk::game {

class SoundCommands {
public:
    /// How many sounds `sounds` lists without a count.
    static constexpr long long kDefaultCount = 50;

    /// Adds `sounds` to `console`.
    static void Register(Console& console);
};

}  // namespace dusk::game
