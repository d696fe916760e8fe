// Farmers, shelter and loot in a headless town: the rules that matter to the
// player's bones and people.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/behaviour/BehaviorTree.h"
#include "game/Characters/Tasks/Looting.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "tests/game/Characters/TownsfolkFixture.h"

namespace folk_test {

namespace {
// Leaves the character where the test puts it: the tree is stopped first so that it cannot set a
// new path after the reset. Either component may be absent. The character's own update still runs,
// so timers such as the gathering one go on counting.
void Quiet(Component& c) {
    if (auto* tree = c.GetGameObject().GetComponent<BehaviorTree>()) tree->StopTree();
    if (auto* agent = c.GetGameObject().GetComponent<NavAgent>()) agent->ResetPath();
}
}  // namespace

TEST_F(FolkTest, FarmerSpeedFollowsBuildingPanicAndTurning) {
    StartFolk();
    Farmer& f = FirstFarmer();
    Quiet(f);
    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    // The order of precedence: a builder moves at 3, panic brings even a builder to the panic
    // speed of 2.5 from the fixture, and turning into a zombie holds the farmer at 0 although it
    // panics.
    const struct {
        const char* name;
        bool building, panic, turning;
        float speed;
    } cases[] = {{"free", false, false, false, 1.0f},
                 {"builder", true, false, false, 3.0f},
                 {"panicking builder", true, true, false, 2.5f},
                 {"turning", false, true, true, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.building = c.building ? hut : nullptr;
        // One farmer serves all the cases, so the panic of the case before has to be cleared.
        f.StopPanicMode();
        if (c.panic) f.PanicMode();
        f.transformingToEnemy = c.turning;
        // The fields above are written directly, so the speed is worked out again by hand; the
        // agent's limit must follow it, or the farmer would walk at the old pace.
        f.UpdateWorkerSpeed();
        EXPECT_FLOAT_EQ(f.Speed(), c.speed);
        EXPECT_FLOAT_EQ(f.AI()->maxSpeed, c.speed);
    }
}

TEST_F(FolkTest, AnExpiredTimerGathersOnlyBeyondTheOutlineAndTheSackPays) {
    StartFolk();
    Farmer& f = FirstFarmer();
    Quiet(f);
    f.DisablePathfinder();
    const Vector3 centre = Town().GetTownCenter(true);
    const float radius = Town().GetTownRadius();
    f.GetTransform().SetPosition(centre);
    run->Frames(15);  // the 1 s timer has run out inside the town
    // The timer runs on past its limit while the farmer is inside, so the gathering is only held
    // back and needs no new wait.
    EXPECT_GT(f.timeSinceLastGather, f.timeBeforeNextGather);
    EXPECT_FALSE(f.gatheredGold);
    f.GetTransform().SetPosition(centre + Vector3{radius + 1.4f, 0.0f, 0.0f});
    run->Frames(1);
    EXPECT_FALSE(f.gatheredGold);  // not yet past radius + 1.5
    // The fixture's gathering margin is 1.5 beyond the radius: 1.4 was short of it and 1.6 is past
    // it. With the timer already expired, one frame is enough.
    f.GetTransform().SetPosition(centre + Vector3{radius + 1.6f, 0.0f, 0.0f});
    run->Frames(1);
    ASSERT_TRUE(f.gatheredGold);

    const float before = dm->data.bones;
    // The payment is called directly, without waiting for whatever leads up to it. It must also
    // clear the sack and restart the timer, otherwise the same sack could be paid again.
    f.OnMoneyInPocketComplete();
    EXPECT_FLOAT_EQ(dm->data.bones - before, 2.0f);  // gold_gathering 2.7, floored
    EXPECT_FALSE(f.gatheredGold);
    EXPECT_FLOAT_EQ(f.timeSinceLastGather, 0.0f);

    f.SetGatheredGold();
    SetWave(true);  // a wave takes the sack: nothing is paid
    run->Frames(1);
    EXPECT_FALSE(f.gatheredGold);
    EXPECT_TRUE(f.IsPanicking());
    // With the sack gone this call must add nothing, so the total gain stays at the 2 bones of the
    // first sack.
    f.OnMoneyInPocketComplete();
    EXPECT_FLOAT_EQ(dm->data.bones - before, 2.0f);
}

TEST_F(FolkTest, HitsBurnOnceAndOnlyDuringAWave) {
    StartFolk();
    Farmer& f = FirstFarmer();
    const int population = People().GetTotalWorkers();
    f.Hit(5.0f, nullptr);
    EXPECT_FALSE(f.burning);  // between waves nothing hurts
    SetWave(true);
    f.Hit(5.0f, nullptr);
    f.Hit(5.0f, nullptr);  // a second hit arms no second burn
    // The farmer counts as dead as soon as it burns, while the population is compared only after
    // the burn has run its course.
    EXPECT_TRUE(f.Died());
    run->Frames(35);  // 2 s of burning and the fall
    // Exactly one fewer, and one civilian lost: a second burn armed by the second hit would show
    // up in these counts.
    EXPECT_EQ(People().GetTotalWorkers(), population - 1);
    EXPECT_EQ(Waves().civiliansLost, 1);
}

TEST_F(FolkTest, ACaughtFarmerBecomesAZombieOfTheWave) {
    // An id of 99 has no record in the fixture's document, so the farmer is still lost but no
    // zombie takes its place.
    const struct {
        const char* name;
        int enemyId;  // 0: the template's own
        int zombies;
    } cases[] = {{"the template's zombie", 0, 1}, {"unknown record", 99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new world, which is why the loss count below is 1 in both and not a
        // running total.
        StartFolk();
        SetWave(true);
        Farmer& f = FirstFarmer();
        if (c.enemyId) f.enemyId = c.enemyId;
        // A zombie that turns farmers, held still far off so that only its hit counts.
        Enemy* catcher =
            EnemyManager::Instance->SpawnEnemyAt(1, {-20, -20, 0}, 0, EnemyBehavior::Attack);
        ASSERT_NE(catcher, nullptr);
        Waves().EnemyInWaveIncrease();  // one of the wave, as every zombie at the town is
        Quiet(*catcher);
        catcher->canTransformFarmer = true;
        // Position and counts are taken before the hit, because the farmer leaves the population
        // when the turn ends.
        const Vector3 at = f.GetTransform().Position();
        const int population = People().GetTotalWorkers();
        const int toKill = Waves().EnemiesToKill();
        const int inWave = Waves().enemiesInWave;
        f.Hit(1.0f, catcher);
        // A hit from a catcher that can transform farmers starts the turn, where the same hit
        // without one would set the farmer burning.
        ASSERT_TRUE(f.transformingToEnemy);
        f.Hit(1.0f, nullptr);  // turning: a hit does not set it burning
        EXPECT_FALSE(f.burning);
        EXPECT_EQ(People().FarmersTransformingCount(), 1);
        run->Frames(15);  // the 1.2 s turn
        EXPECT_EQ(People().GetTotalWorkers(), population - 1);
        EXPECT_EQ(People().FarmersTransformingCount(), 0);
        // The new zombie joins both wave counts, so the wave also waits for it. With the unknown
        // record neither count may move, or the wave would expect a zombie that does not exist.
        EXPECT_EQ(Waves().EnemiesToKill(), toKill + c.zombies);
        EXPECT_EQ(Waves().enemiesInWave, inWave + c.zombies);
        EXPECT_EQ(Waves().civiliansLost, 1);  // lost either way
        // The 1 is the catcher, which is still alive.
        EXPECT_EQ(EnemyManager::Instance->AliveEnemies(), 1 + c.zombies);
        if (c.zombies) {
            // The newest zombie stands last in the list, after the catcher.
            const Enemy& z = *EnemyManager::Instance->Enemies().back();
            EXPECT_EQ(z.EnemyId(), 1);
            EXPECT_NEAR(z.GetTransform().Position().x, at.x, 0.3f);
            EXPECT_NEAR(z.GetTransform().Position().y, at.y, 0.3f);
        }
    }
}

TEST_F(FolkTest, HutsTakeTheirCapacityAndEveryoneComesOutAtTheWavesEnd) {
    document["game_data"]["upgrades"].push_back({{"id", "hut_capacity_population"},
                                                 {"category", "population"},
                                                 {"enabled", true},
                                                 {"start", 2},
                                                 {"step", 1},
                                                 {"max", 5}});
    StartFolk();
    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    hut->SetState(BuildingState::Active);
    Farmer& a = *People().farmers[0];
    Farmer& b = *People().farmers[1];
    Worker& w = FirstWorker();
    // Places are taken by setting homeHut, before anybody hides: with a capacity of 2, one claim
    // leaves room and the second fills the hut.
    a.homeHut = hut;
    EXPECT_TRUE(hut->HasCapacity());
    b.homeHut = hut;
    EXPECT_FALSE(hut->HasCapacity());

    SetWave(true);
    a.HideInHut();
    b.HideInHut();
    w.homeHut = hut;
    w.HideInHut();
    // The worker is hiding as well, but the count covers the two farmers only.
    EXPECT_EQ(People().CountPopulation().hidden, 2);
    // The save at a run's end keeps sheltered farmers with their hut.
    EXPECT_EQ(People().CaptureFarmers().size(), People().farmers.size());

    SetWave(false);
    // No frame is run after this event, so its handlers must have brought everyone out by the time
    // it returns.
    EventBroker::ExecuteEvent(Events::WaveEnd);
    for (Farmer* f : {&a, &b}) {
        EXPECT_FALSE(f->IsHidingInHut());
        EXPECT_TRUE(f->GetGameObject().ActiveSelf());
        EXPECT_FALSE(f->homeHut);  // it looks for a hut again at the next wave
    }
    EXPECT_FALSE(w.IsHidingInHut());  // workers come out with the farmers
    EXPECT_TRUE(w.GetGameObject().ActiveSelf());
}

TEST_F(FolkTest, WorkersLeaveTheHutDoorForTheIdleSpotAfterAWave) {
    document["game_data"]["upgrades"].push_back({{"id", "hut_capacity_population"},
                                                 {"category", "population"},
                                                 {"enabled", true},
                                                 {"start", 10},
                                                 {"step", 1},
                                                 {"max", 10}});
    StartFolk();
    ASSERT_TRUE(People().spotIdle) << "the scene gives the workers their idle spot";
    Town().BuildHut(Spot(0, 0), false)->SetState(BuildingState::Active);
    SetWave(true);
    EventBroker::ExecuteEvent(Events::WaveStart);
    run->Frames(150);
    // Checked before the wave ends: workers that had never left the idle spot would pass the last
    // check without having used the hut door.
    for (const Ref<Worker>& w : People().workers)
        ASSERT_TRUE(w->IsHidingInHut())
            << w->GetTransform().Position().x << "," << w->GetTransform().Position().y;

    SetWave(false);
    EventBroker::ExecuteEvent(Events::WaveEnd);
    run->Frames(150);  // out at the door, then across the town
    const Vector3 idle = People().spotIdle->transform.Position();
    for (const Ref<Worker>& w : People().workers) {
        const Vector3 p = w->GetTransform().Position();
        // The radius of 0.8 leaves space for several workers to stand round the same spot.
        EXPECT_LT(std::hypot(p.x - idle.x, p.y - idle.y), 0.8f) << p.x << "," << p.y;
    }
}

TEST_F(FolkTest, BuildersAreSavedAsFreeFarmersWhereTheyStand) {
    StartFolk();
    Tower* tower = Town().BuildTower(Spot(0, 1), 1, true);
    ASSERT_NE(tower, nullptr);
    Farmer* builder = nullptr;
    // The tower picks its builder itself, so the farmer is found by the building it was given.
    for (const Ref<Farmer>& f : People().farmers)
        if (f->building.Get() == tower) builder = f.Get();
    ASSERT_NE(builder, nullptr);
    const std::vector<FarmerSaveData> saved = People().CaptureFarmers();
    ASSERT_EQ(saved.size(), People().farmers.size());
    const Vector3 p = builder->GetTransform().Position();
    // A saved record has no link back to its farmer, so the builder is recognised by position.
    // Exact comparison works because no frame runs between the capture and the reading. A hut of
    // -1 means that it belongs to none.
    const bool found = std::any_of(saved.begin(), saved.end(), [&](const FarmerSaveData& r) {
        return r.position_x == p.x && r.position_y == p.y && r.hut == -1;
    });
    EXPECT_TRUE(found);
}

TEST_F(FolkTest, BagDropsFollowTheChancesAndRoundHalvesToEven) {
    StartFolk();
    // Bones are reward times value, rounded with halves to even: 10 * 0.25 = 2.5 gives 2, and 14 *
    // 0.25 = 3.5 gives 4. A bolt replaces the bones instead of adding to them.
    const struct {
        const char* name;
        float chance, boltChance, value, reward;
        bool dropped;
        float bones, bolts;
    } cases[] = {{"never", 0.0f, 0.0f, 1.0f, 10.0f, false, 0, 0},
                 {"2.5 goes to 2", 1.0f, 0.0f, 0.25f, 10.0f, true, 2, 0},
                 {"3.5 goes to 4", 1.0f, 0.0f, 0.25f, 14.0f, true, 4, 0},
                 {"a bolt", 1.0f, 1.0f, 0.25f, 14.0f, true, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 50; ++i) {
            const size_t before = Loot().LootBags().size();
            // The value's minimum and maximum are the same, and the chances are 0 or 1, so the
            // outcome is fixed whatever is drawn. The height of 0.5 must not survive: bags lie at
            // z 0.
            Loot().DropBag({1, 2, 0.5f}, c.reward, c.chance, c.boltChance, c.value, c.value);
            ASSERT_EQ(Loot().LootBags().size(), before + (c.dropped ? 1 : 0));
            if (!c.dropped) continue;
            const LootBag& bag = *Loot().LootBags().back();
            EXPECT_FLOAT_EQ(bag.Bones(), c.bones);
            EXPECT_FLOAT_EQ(bag.Bolts(), c.bolts);
            EXPECT_FLOAT_EQ(bag.GetTransform().Position().z, 0.0f);
        }
    }
}

TEST_F(FolkTest, AClaimedBagIsSkippedUntilItsWorkerHides) {
    StartFolk();
    Worker& w = FirstWorker();
    Quiet(w);
    // All the workers are stopped, so none can claim or collect a bag while the test compares
    // them.
    for (const Ref<Worker>& other : People().workers) Quiet(*other);
    LootBag& near = DropBones(w.GetTransform().Position() + Vector3{0.2f, 0, 0}, 5);
    LootBag& far = DropBones(w.GetTransform().Position() + Vector3{2.0f, 0, 0}, 5);
    EXPECT_EQ(Loot().FindClosestLootBag(w.GetTransform()), &near);
    // A claim has two sides, the worker's lootBag and the bag's worker, and both are set here.
    w.lootBag = &near;
    near.SetWorker(w);
    // The search is given only a transform, so the claimed bag is passed over even for the worker
    // that claimed it.
    EXPECT_EQ(Loot().FindClosestLootBag(w.GetTransform()), &far);
    w.HideInHut();  // a sheltering worker's claim lapses
    EXPECT_EQ(Loot().FindClosestLootBag(w.GetTransform()), &near);
}

TEST_F(FolkTest, LootingPaysAStillClaimedBagOnceUpToTheCapacity) {
    StartFolk();
    Worker& w = FirstWorker();
    for (const Ref<Worker>& other : People().workers) Quiet(*other);
    w.AddLootBones(90.0f);
    LootBag& bag = DropBones({3, 3, 0}, 25);
    w.lootBag = &bag;
    bag.SetWorker(w);
    // The task is run by hand, outside a tree. A lootTime of 0 lets the first update finish the
    // looting.
    Looting looting;
    looting.worker = Ref<Worker>(&w);
    looting.lootTime = 0.0f;
    looting.OnStart();
    EXPECT_EQ(looting.OnUpdate(), TaskStatus::Success);
    // 90 carried plus 25 from the bag makes 115, cut to the capacity of 100.
    EXPECT_FLOAT_EQ(w.LootBones(), 100.0f);  // the 15 over the capacity are lost
    EXPECT_FALSE(bag.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Loot().LootBags().empty());

    // The pool hands the same bag out again; a worker still holding it gets nothing.
    LootBag& reused = DropBones({4, 4, 0}, 30);
    // The rest depends on the pool returning the same object; with a different bag the old
    // reference would not be put to the test.
    ASSERT_EQ(&reused, &bag);
    w.DropLoot();
    // Only the worker's side of the claim is set. The bag does not name this worker, so looting
    // fails, pays nothing and leaves the bag lying for others.
    w.lootBag = &reused;
    looting.OnStart();
    EXPECT_EQ(looting.OnUpdate(), TaskStatus::Failure);
    EXPECT_FLOAT_EQ(w.LootBones(), 0.0f);
    EXPECT_TRUE(reused.GetGameObject().ActiveSelf());
}

TEST_F(FolkTest, BagsFadeWhenTheirLastWaveStarts) {
    // Set before the scene is built, so the bag is dropped in wave 5 with the fixture's lifetime
    // of 2 waves.
    save.wave = 5;
    StartFolk();
    LootBag& bag = DropBones({2, 2, 0}, 5);
    EXPECT_EQ(bag.WavesLeft(), 2);
    // The counter is moved by hand before each start event. The start of wave 6 uses up the first
    // of the two waves and the start of wave 7 the last, which begins the fade.
    dm->data.wave = 6;
    EventBroker::ExecuteEvent(Events::WaveStart);
    run->Frames(10);
    EXPECT_TRUE(bag.GetGameObject().ActiveSelf());
    EXPECT_FALSE(bag.particleLoop->ActiveSelf());  // no glow during the wave
    EventBroker::ExecuteEvent(Events::WaveEnd);
    EXPECT_TRUE(bag.particleLoop->ActiveSelf());
    dm->data.wave = 7;
    EventBroker::ExecuteEvent(Events::WaveStart);
    run->Frames(10);  // the 0.8 s fade
    EXPECT_FALSE(bag.GetGameObject().ActiveSelf());
    // A faded bag must leave the list as well, or workers could still be sent to it.
    EXPECT_TRUE(Loot().LootBags().empty());
}

// A lost run sets the wave counter back below a bag's fade wave; a player who keeps
// losing there must not leave the bag lying (and out of the pool) for good.
TEST_F(FolkTest, BagsFadeAfterTheirWavesEvenWhenALostRunSetsTheWaveBack) {
    save.wave = 9;
    StartFolk();
    LootBag& bag = DropBones({2, 2, 0}, 5);
    // Measured against the counter, a bag from wave 9 would last until wave 11, and the starts at
    // 6 and 7 would never reach that. The bag therefore has to count the starts it sees: 2, then
    // 1, then gone.
    dm->data.wave = 6;  // the next run starts lower
    EXPECT_EQ(bag.WavesLeft(), 2);
    EventBroker::ExecuteEvent(Events::WaveStart);
    run->Frames(10);
    EXPECT_TRUE(bag.GetGameObject().ActiveSelf());
    EXPECT_EQ(bag.WavesLeft(), 1);
    EventBroker::ExecuteEvent(Events::WaveEnd);
    dm->data.wave = 7;
    EventBroker::ExecuteEvent(Events::WaveStart);
    run->Frames(10);
    EXPECT_FALSE(bag.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Loot().LootBags().empty());
}

TEST_F(FolkTest, TheBarrowMarkerShowsTheLoadAndAZeroCapacityShowsFull) {
    // The marker rises in a straight line from -0.4 when empty to 1.0 when full, so half a load
    // gives -0.4 + 0.5 * 1.4 = 0.3. A capacity of 0 has no load ratio to work out and shows as
    // full.
    const struct {
        const char* name;
        float capacity, bones, y;
    } cases[] = {
        {"half", 100.0f, 50.0f, 0.3f}, {"empty", 100.0f, 0.0f, -0.4f}, {"none", 0.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Added before StartFolk, so that the new scene is built with this case's capacity.
        document["game_data"]["upgrades"].push_back({{"id", "worker_capacity"},
                                                     {"category", "population"},
                                                     {"enabled", true},
                                                     {"start", c.capacity},
                                                     {"step", 10},
                                                     {"max", 5}});
        StartFolk();
        Worker& w = FirstWorker();
        Quiet(w);
        w.AddLootBones(c.bones);
        w.SetBoneContent();
        EXPECT_NEAR(w.boneContent->transform.LocalPosition().y, c.y, 1e-5f);
        // Takes out the record added above, the last in the list, so that the next case does not
        // find two for worker_capacity.
        document["game_data"]["upgrades"].erase(document["game_data"]["upgrades"].size() - 1);
    }
}

}  // namespace folk_test
