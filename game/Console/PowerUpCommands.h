#pragma once
// The power-up bar's console commands: activate ID (presses the bar card of that
// power-up, as the player's tap does), powerups (the bar's cards and the energy)
// and the energy form of give, documented in docs/console.md.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace dusk {
class CommandResult;
class Console;
}  // namespace dusk

namespace dusk::game {

class PowerUpCommands {
public:
    static void Register(Console& console);

    /// `give energy N`: adds N (a whole number, may be negative) to the run's energy,
    /// never below 0, and raises "Wallet.Energy". Answers `energy`.
    static CommandResult GiveEnergy(const std::string& amount, nlohmann::json& answer);
    /// What `powerups` answers; null while the game scene has no bar.
    static nlohmann::json DescribeBar();
};

}  // namespace dusk::game
