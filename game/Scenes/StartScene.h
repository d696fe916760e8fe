#pragma once
// The start scene "Start": the first scene of the program. It holds the
// loading screen and the managers that live for the whole run (the data
// manager brings in "GameScene" on top of it).
#include "engine/core/SceneManager.h"

namespace dusk::game {

class StartScene {
public:
    static constexpr const char* kName = "Start";

    /// Registers the "Start" builder (replacing any earlier one).
    static void Register(SceneManager& scenes);
};

}  // namespace dusk::game
