/*
 * Passes one registry through four registration functions, so that scenes can instantiate by name;
 * AddPowerUps adds the power-up templates itself if they are missing.
 */
#include "game/Scenes/GameTemplates.h"

#include "game/Scenes/BuildingTemplates.h"
#include "game/Scenes/BulletTemplates.h"
#include "game/Scenes/CharacterTemplates.h"
#include "game/Scenes/UITemplates.h"

namespace dusk::game {

void RegisterGameTemplates(TemplateRegistry& templates) {
    RegisterBuildingTemplates(templates);
    RegisterBulletTemplates(templates);
    RegisterCharacterTemplates(templates);
    RegisterUITemplates(templates);
}

}  // namespace dusk::game
