#pragma once
// The game scene "GameScene", loaded additively on top of the start scene. Its
// content (map, town, managers, interface) is assembled by the parts that own
// them; until a builder is registered, this registers an empty one so that the
// start-up chain can load the scene.
#include "engine/core/SceneManager.h"

namespace dusk::game {

class GameScene {
public:
    static constexpr const char* kName = "GameScene";

    /// Registers an empty "GameScene" builder unless one is registered already.
    static void RegisterIfMissing(SceneManager& scenes);
};

}  // namespace dusk::game
