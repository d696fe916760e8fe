#pragma once
// The save record's console commands (docs/console.md): `dump-save` and
// `dump-config` show the save record and the configuration in force as JSON,
// `save` writes the save file now. They act on the data manager's instance.
namespace dusk {
class Console;
}

namespace dusk::game {

class SaveCommands {
public:
    /// Adds the commands to `console`.
    static void Register(Console& console);
};

}  // namespace dusk::game
