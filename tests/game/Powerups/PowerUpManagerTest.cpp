/*
 * Drives the power-up manager directly, without cards or a bar, and checks when each power-up
 * starts, ends and cleans up. The fixture's Activate adds the price to the wallet, makes a
 * power-up as a card would and hands it to the manager, which then runs it on timers. Time is
 * counted in frames of 0.1 s, so a duration of 5 s ends on frame 50. A scene and a running wave
 * have to be set up before anything is activated.
 */
#include "tests/game/Powerups/PowerUpFixture.h"

namespace powerup_test {

// The fan is not among the cases because its card stays active for longer than its duration; it
// has its own test below.
TEST_F(PowerUpTest, ActivationPaysEnergyAndEachPowerUpRunsItsDuration) {
    StartTowers();
    SetWave(true);
    struct Case {
        const char* id;
        int energy;
        float duration;
    };
    const Case cases[] = {{"gunner", 2, 5},
                          {"bomber", 3, 5},
                          {"wall_spikes", 2, 5},
                          {"molotov", 2, 6},
                          {"nuke", 5, 3}};
    for (const Case& c : cases) {
        // Both recorders live for one case, so counts start from zero each time. Setting the
        // energy to 7 is a plain write that raises no event, so the one recorded event is the
        // payment.
        EventRecorder energy({Events::WalletEnergy});
        PowerUpEvents events;
        Wallet().energy = 7;
        auto p = Card(c.id);
        Manager().ActivatePowerUp(p);
        EXPECT_EQ(Wallet().energy, 7 - c.energy) << c.id;
        EXPECT_TRUE(p->activated) << c.id;
        EXPECT_EQ(energy.Count("Wallet.Energy"), 1) << c.id;
        EXPECT_EQ(events.seen, std::vector<std::string>{"+" + std::string(c.id)}) << c.id;
        // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction. A duration
        // of 5 gives 50: still active after 49 frames, over after one more.
        const int frames = static_cast<int>(c.duration * 10.0f + 0.5f);
        run->Frames(frames - 1);
        EXPECT_TRUE(p->activated) << c.id << " still on a frame before its time";
        run->Frames(1);
        EXPECT_FALSE(p->activated) << c.id;
        EXPECT_EQ(events.Count("-" + std::string(c.id)), 1) << c.id;
        EXPECT_EQ(Manager().Running(), 0) << c.id;
    }
}

TEST_F(PowerUpTest, TheFanDeactivatesASecondBeforeItsCardTurnsInactive) {
    StartTowers();
    SetWave(true);
    PowerUpEvents events;
    auto fan = Activate("fan");
    // The fan's 4 s end here with its event, but the manager keeps it as the active power-up until
    // frame 50.
    run->Frames(40);
    EXPECT_EQ(events.Count("-fan"), 1);
    EXPECT_TRUE(fan->activated);
    EXPECT_EQ(Manager().activePowerUp, fan);
    run->Frames(9);
    EXPECT_TRUE(fan->activated);
    run->Frames(1);
    EXPECT_FALSE(fan->activated);
    EXPECT_EQ(Manager().activePowerUp, nullptr);
}

TEST_F(PowerUpTest, IceCubesFallOneCycleApartAndRoundUp) {
    struct Case {
        float value;
        std::vector<int> frames;  // frames after activation at which a cube falls
    };
    // Duration 6: value 3 drops at 0, 2, 4 s; value 2.5 drops three 2.4 s apart.
    const Case cases[] = {{3.0f, {0, 20, 40}}, {2.5f, {0, 24, 48}}};
    for (const Case& c : cases) {
        // Index 4 is the ice cube in the fixture's list. The value has to be in place before
        // StartTowers.
        document["game_data"]["powerups"][4]["start"] = c.value;
        StartTowers();
        SetWave(true);
        PlaceZombie({2.0f, 2.0f, 0.0f});
        std::vector<int> drops;
        int before = 0;
        auto count = [&] {
            int n = 0;
            if (GameObject* effects = world->FindIncludingInactive("PowerUpEffects"))
                for (GameObject* o : effects->Children())
                    if (o->Name() == "IceCube" && o->ActiveSelf()) ++n;
            return n;
        };
        Activate("ice_cube");
        // Counting comes before the frame runs, so f = 0 sees the cube dropped by the activation
        // itself. A cube is gone after about 11 frames and the next falls 20 or more later, so
        // each drop shows up as a rise in the count.
        for (int f = 0; f <= 60; ++f) {
            // Each cube lasts 1.1 s; count cubes newly shown since the last frame.
            const int now = count();
            if (now > before) drops.push_back(f);
            before = now;
            run->Frames(1);
        }
        EXPECT_EQ(drops, c.frames) << c.value;
        // Ends this case's scene so that the next one starts afresh. GoogleTest calls TearDown
        // again after the body, so it has to stand repeated calls.
        TearDown();
    }
}

TEST_F(PowerUpTest, OneTowerPowerUpAtATimeAndItsBonusComesOff) {
    StartTowers();
    SetWave(true);
    Tower& tower = PlaceTower(0, 1);
    run->Frames(2);
    const float range = tower.Stats().RangeScale();
    const float interval = tower.ShootingInterval();
    auto sniper = Activate("sniper");
    EXPECT_TRUE(Manager().towerPowerupActive);
    EXPECT_GT(tower.Stats().RangeScale(), range);
    EXPECT_FLOAT_EQ(tower.ShootingInterval(), interval * 2.0f);
    run->Frames(50);
    EXPECT_FALSE(Manager().towerPowerupActive);
    EXPECT_FLOAT_EQ(tower.Stats().RangeScale(), range);
    EXPECT_FLOAT_EQ(tower.ShootingInterval(), interval);
}

TEST_F(PowerUpTest, ARunsEndEndsEveryPowerUpAndLeavesNoEffectBehind) {
    StartTowers();
    SetWave(true);
    Tower& tower = PlaceTower(0, 1);
    PlaceHut(-1, 0);
    PlaceWall(1, 0);
    PlaceZombie({1.0f, 1.5f, 0.0f});
    run->Frames(2);
    const float interval = tower.ShootingInterval();
    std::vector<PowerUpPtr> cards;
    // The sniper is the only tower power-up listed, since just one of those may run at a time; the
    // others can overlap.
    for (const char* id : {"sniper", "fan", "ice_cube", "nuke", "molotov", "wall_spikes"})
        cards.push_back(Activate(id));
    // 1.2 s is shorter than the shortest duration, the nuke's 3 s, so all six are still running
    // when the wave ends.
    run->Frames(12);
    EXPECT_GT(ShownPooled("IceCube") + ShownPooled("NukeActivate") + ShownPooled("NukeBomb"), 0);

    // The bar replaces its cards: the old ones go, the timers hold their power-ups.
    std::vector<dusk::game::PowerUp*> held;
    for (auto& c : cards) held.push_back(c.get());
    cards.clear();
    // Subscribed after the activations, so the six entries expected below are all endings.
    PowerUpEvents events;
    EventBroker::ExecuteEvent(Events::WaveEnd);
    run->Frames(1);
    EXPECT_EQ(events.seen.size(), 6u);
    EXPECT_EQ(Manager().Running(), 0);
    EXPECT_FALSE(Manager().towerPowerupActive);
    EXPECT_FLOAT_EQ(tower.ShootingInterval(), interval);
    for (const char* name : {"IceCube", "Molotov", "NukeActivate", "NukeBomb"})
        EXPECT_EQ(ShownPooled(name), 0) << name;
    // 43 frames have now passed since activation, beyond the nuke's 30 and the fan's 40. A timer
    // that outlived the run would have added a seventh entry.
    run->Frames(30);
    EXPECT_EQ(events.seen.size(), 6u) << "no timer fires after the run";
}

}  // namespace powerup_test
