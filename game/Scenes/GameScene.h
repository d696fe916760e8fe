#pragma once
// The game scene "GameScene", loaded additively on top of the start scene. Its
// content (map, town, managers, interface) is assembled by the parts that own
// them; the builder registered here holds what is built so far (the town and
// the economy's managers), so the start-up chain can load the scene.
#include "engine/core/SceneManager.h"

namespace dusk::game {

class GameScene {
public:
    static constexpr const char* kName = "GameScene";

    /// Registers the "GameScene" builder unless one is registered already.
    static void RegisterIfMissing(SceneManager& scenes);
};

}  // namespace dusk::game
