#pragma once
// The play screen's console commands: hud (what the heads-up display shows, read
// from its widgets), popups (the open popups and the reward queue) and
// pick-reward N (card N of the open reward menu, then its claim button),
// documented in docs/console.md.
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class HudCommands {
public:
    static void Register(Console& console);

    /// What `hud` answers; null while the game scene has no HUD.
    static nlohmann::json DescribeHud();
};

}  // namespace dusk::game
