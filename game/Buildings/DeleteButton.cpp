/*
 * Turns a press into the owner's own delete request, chosen by its runtime type; any other owner
 * gets no call.
 */
#include "game/Buildings/DeleteButton.h"

#include "game/Buildings/Hut.h"
#include "game/Buildings/Wall.h"

namespace dusk::game {

void DeleteButton::Press() {
    Building* building = owner.Get();
    if (auto* hut = dynamic_cast<Hut*>(building))
        hut->DestroyHut();
    else if (auto* wall = dynamic_cast<Wall*>(building))
        wall->DestroyWall();
}

}  // namespace dusk::game
