#pragma once
// The primary pointer on the buildings: a press on a building goes to that
// building (repair, drag), a press on a delete button deletes. Spots, menus and
// the view are the camera controller's; presses over the interface are left to it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace dusk {
class Collider2D;
}

namespace dusk::game {

class Building;
class BuildingSpot;

class TownPointer : public Component {
protected:
    void Update() override;

private:
    void Press(Vector2 world);
    void Release(Vector2 world);

    Ref<Building> _pressedBuilding;
    std::vector<Collider2D*> _hits;
};

}  // namespace dusk::game
