#pragma once
// One shape variant of a wall: its picture and the sides it joins.
#include "engine/core/Ref.h"
#include "game/Buildings/WallType.h"

namespace dusk {
class GameObject;
}

namespace dusk::game {

struct WallObject {
    /// The variant's picture, shown only while it is the active variant.
    Ref<GameObject> wallObject;
    WallType wallType = WallType::Wall2_Horizontal;
    bool connectionLeft = false;
    bool connectionTop = false;
    bool connectionRight = false;
    bool connectionBottom = false;
};

}  // namespace dusk::game
