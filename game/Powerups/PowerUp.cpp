/*
 * Fills a slot's captured fields from its record; a missing record or missing id leaves an empty
 * id, which matches none of the tower names.
 */
#include "game/Powerups/PowerUp.h"

#include "game/Data/PowerUpData.h"

namespace dusk::game {

void PowerUp::Capture() {
    if (!powerUpData) {
        id.clear();
        value = 0.0f;
        duration = 0.0f;
        return;
    }
    id = powerUpData->id.value_or("");
    value = powerUpData->GetValue();
    duration = powerUpData->duration;
}

bool PowerUp::IsTowerPowerUp(const std::string& powerUpId) {
    return powerUpId == "gunner" || powerUpId == "sniper" || powerUpId == "bomber";
}

}  // namespace dusk::game
