#pragma once
// `census`: how many objects, routines, listeners and list entries the game holds
// right now (docs/console.md), so a long run can show what builds up from one run to
// the next. It only looks.
namespace dusk {
class Application;
class Console;
}  // namespace dusk

namespace dusk::game {

class CensusCommands {
public:
    /// Adds `census` to `console`; it reads `app`'s World.
    static void Register(Console& console, Application& app);
};

}  // namespace dusk::game
