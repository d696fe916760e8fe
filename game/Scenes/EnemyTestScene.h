#pragma once
// A development scene for looking at the zombies: a drop-down of the zombie
// looks (every group, and the truck), a button that spawns one randomised
// zombie of the chosen look on an empty field, where it wanders, one that spawns
// every look side by side, and one that kills them all to see the deaths. Its records come from the
// built-in configuration; it needs no save and no town.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Data/EnemyData.h"

namespace dusk {
class Dropdown;
class Label;
class SceneManager;
}  // namespace dusk

namespace dusk::game {

class EnemyTestScene : public Component {
public:
    static constexpr const char* kName = "EnemyTest";

    /// Registers the scene (once).
    static void Register(SceneManager& scenes);

    /// One record per drop-down entry, in its order.
    std::vector<EnemyData> looks;
    std::vector<std::string> lookNames;
    Ref<Dropdown> choice;
    Ref<Label> status;

    /// A zombie of the chosen look at a random point of the field.
    void SpawnChosen();
    /// One zombie of every look, in a grid, to compare them.
    void SpawnEveryLook();
    void KillAll();

private:
    void ShowCount();
};

}  // namespace dusk::game
