#pragma once
// The delete button shown over a hut or wall after a click; a press on it asks
// its building to be deleted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Building;

class DeleteButton : public Component {
public:
    Ref<Building> owner;

    /// Runs the owner's delete (DestroyHut or DestroyWall).
    void Press();
};

}  // namespace dusk::game
