#pragma once
// The primary pointer on the town: a press on a building goes to that building
// (repair, drag), a tap on a free spot opens its build menu or offers an
// extended spot, a press on a delete button deletes, and any press on the map
// closes the open build menu. Presses over the interface are left to it.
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
public:
    /// A release this far (screen pixels) from its press is no tap.
    float tapSlop = 12.0f;

protected:
    void Update() override;

private:
    void Press(Vector2 screen, Vector2 world);
    void Release(Vector2 screen, Vector2 world);

    Ref<Building> _pressedBuilding;
    Ref<BuildingSpot> _pressedSpot;
    Vector2 _pressScreen;
    std::vector<Collider2D*> _hits;
};

}  // namespace dusk::game
