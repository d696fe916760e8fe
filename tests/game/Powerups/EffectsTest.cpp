/*
 * Runs the power-up effects in a headless game that advances 0.1 s per frame and checks them
 * through zombie health, position and state. Thrown effects come from the object pool and are set
 * up by hand, while spikes and fan belong to a placed building and are driven by their power-up. A
 * test starts the towers and a wave first, then places its zombies, starts the effect and runs
 * frames to points just before and after the expected change. Since pooled objects are reused,
 * setup has to replace whatever an earlier use left behind.
 */
#include "game/Bullets/NukeBomb.h"
#include "game/Powerups/IceCube.h"
#include "game/Powerups/Molotov.h"
#include "game/Powerups/Spikes.h"
#include "game/Powerups/Ventilator.h"
#include "tests/game/Powerups/PowerUpFixture.h"

namespace powerup_test {

namespace {
// Uses EXPECT because ASSERT cannot stand in a function that returns a value. The name must belong
// to a pool whose objects carry a T on their root.
template <class T>
T& Pooled(const char* name) {
    GameObject* object = ObjectPoolManager::Instance->GetPooledObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
}
}  // namespace

TEST_F(PowerUpTest, AnIceCubeFreezesZombiesWithinOneAndAHalfForTheFreezeTime) {
    StartTowers();
    SetWave(true);
    Enemy& near = PlaceZombie({0.0f, 3.0f, 0.0f});
    Enemy& air = PlaceZombie({1.4f, 3.0f, 0.0f});
    air.enemyMovement = EnemyMovement::Air;
    Enemy& far = PlaceZombie({1.6f, 3.0f, 0.0f});
    // The zombies stand 0, 1.4 and 1.6 units from the landing point, on both sides of the 1.5
    // radius.
    Pooled<IceCube>("IceCube").Init({0.0f, 3.0f, 0.0f});
    run->Frames(4);
    EXPECT_TRUE(near.Frozen());
    EXPECT_TRUE(air.Frozen()) << "air zombies freeze too";
    EXPECT_FALSE(far.Frozen());
    run->Frames(46);  // the landing came at 0.35 s: still within its 5 s
    EXPECT_TRUE(near.Frozen());
    // That makes 5.6 s in all, past the end of the freeze at 5.35 s; the check before it was at
    // 5.0 s.
    run->Frames(6);
    EXPECT_FALSE(near.Frozen());
}

TEST_F(PowerUpTest, TwoBombsOfOneNukeGoToDifferentGroupsAndHitForAHundred) {
    StartTowers();
    SetWave(true);
    Enemy& a1 = PlaceZombie({-3.0f, 3.0f, 0.0f});
    Enemy& a2 = PlaceZombie({-3.2f, 3.0f, 0.0f});
    PlaceZombie({-3.0f, 3.3f, 0.0f});
    Enemy& b = PlaceZombie({3.0f, -3.0f, 0.0f});
    // Clears the marks of earlier nukes, which would otherwise keep a group from being chosen.
    EnemyManager::Instance->ResetNukingStatus();
    NukeBomb& first = Pooled<NukeBomb>("NukeBomb");
    // Setup picks the target and marks its group at once, so the second bomb must be set up after
    // the first to be sent elsewhere.
    first.Setup(100.0f);
    NukeBomb& second = Pooled<NukeBomb>("NukeBomb");
    second.Setup(100.0f);
    EXPECT_LT(first.Target().x, 0.0f) << "the bigger group first";
    EXPECT_GT(second.Target().x, 0.0f) << "the first marked its group";
    const float health = a1.Health();
    run->Frames(20);
    EXPECT_FLOAT_EQ(a1.Health(), health - 100.0f);
    EXPECT_FLOAT_EQ(a2.Health(), health - 100.0f);
    EXPECT_FLOAT_EQ(b.Health(), health - 100.0f);
}

TEST_F(PowerUpTest, AMolotovLandsOnItsPointAfterItsOwnFlightTimeAndBurnsGroundZombies) {
    StartTowers();
    SetWave(true);
    Enemy& ground = PlaceZombie({0.0f, 4.0f, 0.0f});
    Enemy& air = PlaceZombie({0.3f, 4.0f, 0.0f});
    air.enemyMovement = EnemyMovement::Air;
    const float health = ground.Health();
    struct Case {
        Vector3 target;
        float flight;
    };
    // Straight up, with no horizontal distance, twice: 1 s + 0.2 s per unit each time.
    const Case cases[] = {{{0.0f, 4.0f, 0.0f}, 1.8f}, {{0.0f, 4.0f, 0.0f}, 1.8f}};
    // A far throw first, so a pooled bottle would keep its long flight time.
    Molotov& bottle = Pooled<Molotov>("Molotov");
    bottle.Init(Vector3{6.0f, 0.0f, 0.0f}, 0.0f, 1.0f, {0.0f, 0.0f});
    // 1 s + 0.2 s * 6 units = 2.2 s; the throws of 4 units below take 1.8 s.
    EXPECT_NEAR(bottle.TotalTime(), 2.2f, 1e-4f);
    run->Frames(40);
    for (const Case& c : cases) {
        Molotov& m = Pooled<Molotov>("Molotov");
        m.Init(c.target, 20.0f, 1.0f, {0.0f, 0.0f});
        EXPECT_NEAR(m.TotalTime(), c.flight, 1e-4f) << "from the distance, not the last flight";
        // 1.7 s is just short of the flight, and the three frames after it bring 2.0 s.
        run->Frames(17);
        EXPECT_FALSE(m.Arrived());
        run->Frames(3);
        EXPECT_TRUE(m.Arrived());
    }
    // Two bottles of 20 each. The air zombie stands 0.3 units away and loses nothing, so it is the
    // movement type and not the distance that spares it.
    EXPECT_FLOAT_EQ(ground.Health(), health - 40.0f);
    EXPECT_FLOAT_EQ(air.Health(), health);
}

TEST_F(PowerUpTest, SpikesStrikeOnlyWhileOnAndADeactivationCancelsAPendingArm) {
    StartTowers();
    SetWave(true);
    Wall& wall = PlaceWall(1, 0);
    Spikes& spikes = *wall.GetGameObject().FindChild("Spikes")->GetComponent<Spikes>();
    Enemy& zombie = PlaceZombie(wall.GetTransform().Position());
    run->Frames(2);
    // The zombie is listed while the spikes are still down, so one already standing there can be
    // hit as soon as they rise.
    ASSERT_EQ(spikes.Listed(), 1);
    EXPECT_FALSE(spikes.spikesObject->ActiveSelf()) << "down while the power-up is off";

    // Ended before the arm: the spikes must not rise afterwards.
    auto brief = Card("wall_spikes");
    brief->Capture();
    spikes.ActivatePowerUp(brief.get());
    // No frame has run since the activation, so the arm is still pending when it is called off.
    spikes.DeactivatePowerUp(brief.get());
    run->Frames(5);
    EXPECT_FALSE(spikes.IsArmed());

    const float health = zombie.Health();
    auto on = Activate("wall_spikes");
    run->Frames(4);
    EXPECT_TRUE(spikes.IsArmed());
    EXPECT_FLOAT_EQ(spikes.Damage(), 15.0f);
    run->Frames(30);  // 3 s of strikes, one every 0.6 s
    const float dealt = health - zombie.Health();
    // 3 s at 0.6 s apart is five strikes; one more or less is allowed, since the first may fall
    // anywhere in the interval.
    EXPECT_GE(dealt, 4 * 15.0f);
    EXPECT_LE(dealt, 6 * 15.0f);
    run->Frames(20);
    EXPECT_FALSE(spikes.IsArmed());
    const float after = zombie.Health();
    run->Frames(10);
    EXPECT_FLOAT_EQ(zombie.Health(), after);
}

TEST_F(PowerUpTest, TheFanPushesAwayFromItsHutAtItsValueAndHoldsALeaverBriefly) {
    StartTowers();
    SetWave(true);
    Hut& hut = PlaceHut(0, 0);
    // One unit to the right of the hut, so pushing away from it moves the zombie along +x and x
    // alone can be compared.
    Enemy& zombie = PlaceZombie(hut.GetTransform().Position() + Vector3{1.0f, 0.0f, 0.0f});
    Activate("fan");
    run->Frames(2);
    Ventilator& fan = *hut.ventilator;
    ASSERT_TRUE(fan.Lists(zombie));
    EXPECT_TRUE(zombie.IsPushedByFan());
    const float x = zombie.GetTransform().Position().x;
    run->Frames(10);
    EXPECT_NEAR(zombie.GetTransform().Position().x - x, 1.5f, 0.02f) << "1.5 units per second";
    // By now the fan has switched itself off, and the push it leaves on a zombie has to have run
    // out too.
    run->Frames(40);
    EXPECT_FALSE(fan.isFanEnabled);
    EXPECT_FALSE(zombie.IsPushedByFan());
}

}  // namespace powerup_test
