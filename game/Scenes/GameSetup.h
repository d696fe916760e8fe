#pragma once
// Everything the game adds to the engine's application before it runs: its
// templates, its scenes and its console commands. The executable's main only calls this.
namespace dusk {
class Application;
}

namespace dusk::game {

/// Registers the game's templates, scenes and console commands on `app`.
void SetUpGame(Application& app);

}  // namespace dusk::game
