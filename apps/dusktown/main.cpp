// The game's executable: everything lives in the engine and game libraries.
#include <cstdio>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

int main() {
    dusk::World world;
    dusk::FixedStepRunner runner(world);
    runner.Frames(1);
    dusk::Log::Info("App", "Dusktown {} started", DUSKTOWN_VERSION);
    return 0;
}
