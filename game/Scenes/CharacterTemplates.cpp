/*
 * Passes the registry on to the townsfolk templates and adds none itself.
 */
#include "game/Scenes/CharacterTemplates.h"

#include "game/Scenes/TownsfolkTemplates.h"

namespace dusk::game {

void RegisterCharacterTemplates(TemplateRegistry& templates) {
    RegisterTownsfolkTemplates(templates);
}

}  // namespace dusk::game
