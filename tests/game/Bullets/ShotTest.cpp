#include <gtest/gtest.h>

#include "game/Bullets/Projectile.h"
#include "tests/game/Buildings/TowerFixture.h"

using namespace tower_test;

namespace {

class ShotTest : public TowerTest {
protected:
    template <class T>
    T& Take(const char* pool) {
        GameObject* o = ObjectPoolManager::Instance->GetPooledObject(pool);
        EXPECT_NE(o, nullptr) << pool;
        T* shot = o->GetComponent<T>();
        EXPECT_NE(shot, nullptr) << pool;
        return *shot;
    }
    /// Frames until the shot's object is back in the pool, at most `limit`.
    int FramesUntilDone(const Bullet& shot, int limit) {
        for (int i = 1; i <= limit; ++i) {
            run->Frames(1);
            if (!shot.GetGameObject().ActiveSelf()) return i;
        }
        return -1;
    }
};

TEST_F(ShotTest, BulletOnAZombieThatDiesOrLeavesInFlight) {
    StartTowers();
    SetWave(true);
    EventRecorder died({Events::EnemyDied});

    // Killed by another shot in flight: the bullet still reaches the body, and the
    // zombie does not die twice.
    Enemy& dying = PlaceZombie({2.0f, 0.0f, 0.0f});
    Bullet& first = Take<Bullet>("Bullet1");
    first.Init(&dying, 10.0f, 2.5f, {0.0f, 0.0f}, false);
    dying.Hit(dying.Health(), false);
    EXPECT_EQ(died.Count("Enemy.Died"), 1);
    EXPECT_GT(FramesUntilDone(first, 20), 0);
    EXPECT_EQ(died.Count("Enemy.Died"), 1);

    // Back in the pool and out again as a new life elsewhere: the bullet must not
    // follow the new life; it lands where the old one was and does nothing.
    Enemy& old = PlaceZombie({-2.0f, 0.0f, 0.0f});
    Bullet& second = Take<Bullet>("Bullet1");
    second.Init(&old, 10.0f, 2.5f, {0.0f, 0.0f}, false);
    run->Frames(2);
    old.Hide();
    // The same object starts its next life at once, as the pool would hand it out.
    old.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    old.Setup(*EnemyManager::FindData(1), ZombieGroup::None, EnemyBehavior::Attack, 1);
    old.DisableMove();
    Enemy& again = old;
    const float health = again.Health();
    EXPECT_EQ(second.AimedEnemy(), nullptr);
    EXPECT_GT(FramesUntilDone(second, 30), 0);
    EXPECT_FLOAT_EQ(again.Health(), health);
    EXPECT_LT(second.GetTransform().Position().x, -1.8f);
}

TEST_F(ShotTest, BombHitsGroundZombiesOnlyAndReleasesWhatItMissed) {
    StartTowers();
    SetWave(true);
    Enemy& ground = PlaceZombie({3.0f, 0.0f, 0.0f});
    Enemy& flying = PlaceZombie({3.3f, 0.2f, 0.0f});
    Enemy& aside = PlaceZombie({3.0f, -0.5f, 0.0f});
    Enemy& far = PlaceZombie({5.0f, 0.0f, 0.0f});
    flying.enemyMovement = EnemyMovement::Air;
    const float full = ground.Health();

    // Aimed at the one in the air, a critical bomb that carries its whole health: the
    // ground ones around it are hit, it is spared, and what the tower announced on it is
    // released, so towers go on shooting it.
    Projectile& bomb = Take<Projectile>("Bomb");
    bomb.Init(&flying, full, 2.5f, {0.0f, 0.0f}, true);
    flying.AddDamageOnWay(full);
    EXPECT_FALSE(flying.IsAliveAfterDamage());
    EXPECT_GT(FramesUntilDone(bomb, 40), 0);
    EXPECT_FLOAT_EQ(flying.Health(), full);
    EXPECT_TRUE(flying.IsAliveAfterDamage());
    EXPECT_TRUE(ground.Dead());
    EXPECT_TRUE(aside.Dead());
    EXPECT_FLOAT_EQ(far.Health(), full);

    // Aimed at a ground one: it is hit like the rest, and nothing is left announced.
    Projectile& second = Take<Projectile>("Bomb");
    second.Init(&far, 30.0f, 2.5f, {0.0f, 0.0f}, false);
    far.AddDamageOnWay(30.0f);
    EXPECT_GT(FramesUntilDone(second, 40), 0);
    EXPECT_FLOAT_EQ(far.Health(), full - 30.0f);
    EXPECT_FLOAT_EQ(far.DamageOnWay(), 0.0f);
}

TEST_F(ShotTest, AZombieDestroyedInFlightTakesTheBulletButNotTheBomb) {
    StartTowers();
    SetWave(true);
    Enemy& first = PlaceZombie({2.0f, 0.0f, 0.0f});
    Enemy& second = PlaceZombie({0.0f, 2.0f, 0.0f});
    Enemy& beside = PlaceZombie({0.2f, 2.0f, 0.0f});
    const float full = beside.Health();
    Bullet& bullet = Take<Bullet>("Bullet1");
    bullet.Init(&first, 10.0f, 2.5f, {0.0f, 0.0f}, false);
    Projectile& bomb = Take<Projectile>("Bomb");
    bomb.Init(&second, 10.0f, 2.5f, {0.0f, 0.0f}, false);
    run->Frames(2);
    world->Destroy(&first.GetGameObject());
    world->Destroy(&second.GetGameObject());
    EXPECT_EQ(FramesUntilDone(bullet, 3), 2);  // gone at its first frame without the zombie
    EXPECT_GT(FramesUntilDone(bomb, 30), 0);
    EXPECT_FLOAT_EQ(beside.Health(), full - 10.0f);  // landed where its zombie was
}

TEST_F(ShotTest, BombFliesByDistanceAndLandsStraightAboveItsTower) {
    StartTowers();
    SetWave(true);
    Enemy& far = PlaceZombie({6.0f, 8.0f, 0.0f});
    Projectile& bomb = Take<Projectile>("Bomb");
    bomb.Init(&far, 1.0f, 100.0f, {0.0f, 0.0f}, false);
    EXPECT_FLOAT_EQ(bomb.TotalTime(), 3.0f);  // 10 units, whatever the speed
    const int frames = FramesUntilDone(bomb, 40);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);

    Enemy& below = PlaceZombie({0.0f, -2.0f, 0.0f});
    Projectile& straight = Take<Projectile>("Bomb");
    straight.Init(&below, 5.0f, 2.5f, {0.0f, 0.0f}, false);
    const float before = below.Health();
    EXPECT_GT(FramesUntilDone(straight, 30), 0);
    EXPECT_FLOAT_EQ(below.Health(), before - 5.0f);
}

TEST_F(ShotTest, EffectsReturnToThePoolAndTheFlashFollowsTheSetting) {
    StartTowers();
    EffectManager& effects = *EffectManager::Instance;
    ASSERT_TRUE(effects.ShowsFlash());
    const int played = effects.Played();
    effects.MuzzleFlash({0.0f, 0.0f, 0.0f}, 30.0f);
    effects.Explosion({1.0f, 0.0f, 0.0f}, 1.5f);
    EXPECT_EQ(effects.Played(), played + 2);
    run->Frames(6);  // the longest, the explosion, lasts 0.45 s
    for (GameObject* child : effects.shotContainer->Children())
        EXPECT_FALSE(child->ActiveSelf()) << child->Name();

    Settings().showPewTower = false;
    EventBroker::ExecuteEvent(Events::DataLoaded);
    EXPECT_FALSE(effects.ShowsFlash());
    effects.MuzzleFlash({0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(effects.Played(), played + 2);
}

}  // namespace
