#pragma once
// The economy fixture's headless game with a battlefield: a seeded World whose
// "GameScene" holds the town and the parts of the battle the test asks for (the
// zombies, the townsfolk, or the whole real scene), and the helpers that change
// the town, the wave and the zombies by hand.
#include <vector>

#include "engine/core/Random.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/EnemyManager.h"
#include "game/Managers/EffectManager.h"
#include "game/Managers/LootManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/GameScene.h"
#include "game/Scenes/TownSetup.h"
#include "game/Scenes/TownsfolkSetup.h"
#include "tests/support/EconomyFixture.h"

namespace battle_test {

using namespace economy_test;

/// What a battle test stands up; the town and the economy's managers are always there.
struct BattleSetup {
    bool zombies = false;     ///< the enemy and wave managers and the object pool
    bool townsfolk = false;   ///< the loot manager and the workers
    bool wholeScene = false;  ///< the real "GameScene" (effects, power-ups, HUD) instead
    int frames = 8;           ///< frames of 0.1 s run before the test goes on
    int seed = 7;
};

class BattleTest : public EconomyTest {
protected:
    /// Seeds the random state and builds a new World (the last one goes first) with the
    /// scene of `setup`, then runs its frames: data loaded, spots made, managers awake.
    void StartBattle(const BattleSetup& setup) {
        run.reset();
        world.reset();
        Random::InitState(setup.seed);
        world = std::make_unique<World>();
        if (setup.wholeScene)
            GameScene::RegisterIfMissing(world->Scenes());
        else
            world->Scenes().Register(GameScene::kName, [setup](Scene&) {
                // In the real scene's order, so the parts wake as they do in the game.
                World& w = World::Current();
                AddTown(w);
                if (setup.zombies) AddEnemies(w);
                if (setup.townsfolk) AddTownsfolk(w);
                if (setup.zombies || setup.townsfolk)
                    w.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
                AddEconomyManagers(w);
            });
        LoadGame();
        if (HasFatalFailure()) return;
        run->Frames(setup.frames);
        ASSERT_TRUE(BuildingManager::Instance);
        ASSERT_TRUE(SegmentManager::Instance && SegmentManager::Instance->IsInited());
        if (setup.zombies || setup.wholeScene) {
            ASSERT_TRUE(WaveManager::Instance);
            ASSERT_TRUE(EnemyManager::Instance);
        }
        if (setup.townsfolk || setup.wholeScene) {
            ASSERT_TRUE(WorkerManager::Instance);
            ASSERT_TRUE(LootManager::Instance);
        }
        if (setup.wholeScene) {
            ASSERT_TRUE(EffectManager::Instance);
        }
    }

    BuildingManager& Town() { return *BuildingManager::Instance; }
    WaveManager& Waves() { return *WaveManager::Instance; }
    EnemyManager& Enemies() { return *EnemyManager::Instance; }

    BuildingSpot& Spot(int x, int y) {
        BuildingSpot* spot = Town().SpotAt(x, y);
        EXPECT_NE(spot, nullptr) << x << "," << y;
        return *spot;
    }
    /// Clears the town's buildings at once (no removal delay), keeping the grid, and
    /// lets the spot grid see the free spots.
    void ClearTown() {
        const std::vector<Ref<Building>> all = Town().Buildings();
        for (const Ref<Building>& b : all) {
            b->RemoveBuilding(true);
            world->Destroy(&b->GetGameObject());
        }
        run->Frames(1);
        SegmentManager::Instance->CheckAvailableSpots();
    }
    /// A tower at grid cell (x, y), finished at once (Active) unless `finish` is false.
    Tower& PlaceTower(int x, int y, int level = 1, bool finish = true) {
        Tower* tower = Town().BuildTower(Spot(x, y), level, false);
        EXPECT_NE(tower, nullptr);
        if (finish) tower->AddBuildTime(1000.0f);
        return *tower;
    }
    /// A hut at grid cell (x, y), finished at once unless `finish` is false, then one
    /// frame so the town counts it.
    Hut& PlaceHut(int x, int y, bool finish = true) {
        Hut* hut = Town().BuildHut(Spot(x, y), false);
        EXPECT_NE(hut, nullptr);
        if (finish) hut->AddBuildTime(1000.0f);
        run->Frames(1);
        return *hut;
    }
    /// A wall at grid cell (x, y), joined to its neighbours, then one frame.
    Wall& PlaceWall(int x, int y) {
        Wall* wall = Town().BuildWall(Spot(x, y), true);
        EXPECT_NE(wall, nullptr);
        run->Frames(1);
        return *wall;
    }
    /// Marks a wave as running or over without the wave flow.
    void SetWave(bool active) { WaveManagerTestAccess::SetWaveActive(Waves(), active); }
};

}  // namespace battle_test
