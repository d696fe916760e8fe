#pragma once
// The game scene's popups: built hidden, registered with the popup manager, and
// the reward menu opened by the wave manager at the end of a game or a wave.
namespace dusk {
class World;
}

namespace dusk::game {

class PopupManager;
/// After the wave manager: its reward-menu hooks open the menu built here.
void AddPopups(World& world, PopupManager& popups);

}  // namespace dusk::game
