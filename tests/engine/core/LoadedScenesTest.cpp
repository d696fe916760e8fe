/*
 * Checks that LoadedScenes overwrites a caller's vector instead of appending: the three nulls must
 * vanish, and the persistent scene comes last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace dusk;

TEST(SceneManager, LoadedScenesIntoACallersListReplacesItsContents) {
    World world;
    world.Scenes().Register("A", [&](Scene&) { world.CreateObject("a"); });
    world.Scenes().LoadScene("A");
    std::vector<Scene*> out{nullptr, nullptr, nullptr};
    world.Scenes().LoadedScenes(out);
    EXPECT_EQ(out, world.Scenes().LoadedScenes());
    EXPECT_EQ(out.back(), &world.Scenes().PersistentScene());
}
