// The data manager's console commands.
#include "game/Data/DataManager.h"

namespace dusk::game {

void DataManager::RegisterConsoleCommands() {}

}  // namespace dusk::game
