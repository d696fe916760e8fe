#include <gtest/gtest.h>

#include "tests/support/CapLoadScene.h"

namespace {

using dusk::test::CapLoadScene;

struct Load {
    int buildings, farmers, zombies, powerUps;
};

Load LoadOf(const CapLoadScene& scene) {
    return {scene.Buildings(), scene.Farmers(), scene.ZombiesAlive(), scene.PowerUpsRunning()};
}

// The benchmarks' figures mean something only while the scene really holds the
// configuration's limits, and holds them while frames are measured.
TEST(CapLoadScene, HoldsTheConfigurationsLimitsWhileItPlays) {
    CapLoadScene scene;
    const dusk::game::SettingsData& s = scene.Settings();
    const Load start = LoadOf(scene);
    EXPECT_EQ(start.buildings, scene.GridCells());
    // A few farmers far from every hut are caught on their way in as the wave comes.
    EXPECT_LE(start.farmers, s.populationLimit);
    EXPECT_GE(start.farmers, s.populationLimit * 95 / 100);
    // Spawning waits while more than the limit are out, so the limit plus one stand.
    EXPECT_GE(start.zombies, s.zombiesInWaveLimit);
    EXPECT_EQ(start.powerUps, static_cast<int>(CapLoadScene::kPowerUps.size()));

    scene.run->Seconds(5.0);
    const Load later = LoadOf(scene);
    EXPECT_EQ(later.buildings, start.buildings);
    EXPECT_EQ(later.farmers, start.farmers);
    EXPECT_EQ(later.zombies, start.zombies);
    EXPECT_EQ(later.powerUps, start.powerUps);
}

}  // namespace
