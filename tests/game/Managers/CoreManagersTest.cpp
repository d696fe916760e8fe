/*
 * Exercises the object pool, the one-instance rule for managers, seeded random draws, sprite
 * picking, and damage with its death event. The tests build their own World, add components to it
 * and check the effects through return values, counters or the static Instance slots. Where a
 * start or a destruction matters, a FixedStepRunner must advance the world first, because both
 * happen while frames run. The Instance slots and the state of Random are static and thus outlive
 * a single World, so tests set the seed themselves before comparing draws.
 */
#include <gtest/gtest.h>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/Characters/WaveManager.h"
#include "game/Extensions/EventSubscription.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/RandomizeSprite.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/RandomManager.h"
#include "game/Targetable.h"

using namespace dusk;
using namespace dusk::game;

namespace dusk::game {
// Writes the flag directly, so a test can put the world into a wave without starting one. Nothing
// else that belongs to a wave start takes place.
struct WaveManagerTestAccess {
    static void SetActive(WaveManager& w, bool active) { w._isWaveActive = active; }
};
}  // namespace dusk::game

namespace {

// The world is declared before the runner because members are built in that order and the runner
// is constructed from the world.
struct PoolTest : ::testing::Test {
    World world;
    FixedStepRunner run{world, 0.1};
    ObjectPoolManager* pool = nullptr;
    void SetUp() override {
        const Template* zombie = world.Templates().Register("Zombie", [](GameObject&) {});
        const Template* bullet = world.Templates().Register("Bullet", [](GameObject&) {});
        GameObject& root = world.CreateObject("Pool");
        GameObject& holder = world.CreateObject("Zombies", &root);
        pool = &root.AddComponent<ObjectPoolManager>();
        // Each entry names a template, the parent for its copies and how many to make. The list
        // has to be set before the first frame, which fills the pool: two zombies and one bullet
        // give the three copies counted below.
        pool->itemsToPool = {{zombie, Ref<GameObject>(holder), 2}, {bullet, nullptr, 1}};
        run.Frames(1);  // the pool fills in its first frame
    }
};

TEST_F(PoolTest, HandsOutInactiveCopiesInCreationOrderAndGrowsByOne) {
    ASSERT_EQ(pool->PooledCount(), 3u);
    GameObject* a = pool->GetPooledObject("Zombie");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Zombie") << "pooled copies carry the template's name";
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent()->Name(), "Zombies");
    // Asking does not reserve a copy. A caller has to activate it before asking again, or two
    // users end up sharing the same object.
    EXPECT_EQ(pool->GetPooledObject("Zombie"), a) << "still inactive, so handed out again";
    a->SetActive(true);
    GameObject* b = pool->GetPooledObject("Zombie");
    b->SetActive(true);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->PooledCount(), 3u);
    GameObject* c = pool->GetPooledObject("Zombie");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool->PooledCount(), 4u) << "all in use: exactly one copy more";
    a->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Zombie"), a) << "returned by deactivating";
    // A name without a pool entry gives null, and the pool does not grow for it.
    EXPECT_EQ(pool->GetPooledObject("Ghost"), nullptr);
    EXPECT_EQ(pool->PooledCount(), 4u);
}

TEST(PoolStartTest, KeepsCopiesMadeBeforeItStarts) {
    World world;
    FixedStepRunner run{world, 0.1};
    const Template* bag = world.Templates().Register("Bag", [](GameObject&) {});
    auto& pool = world.CreateObject("Pool").AddComponent<ObjectPoolManager>();
    pool.itemsToPool = {{bag, nullptr, 1}};
    // Another manager's Start made this one before the pool's own Start.
    GameObject& early = pool.AddObject({bag, nullptr, 0});
    run.Frames(1);
    // The first frame adds the one configured copy to the early one, 1 + 1 = 2, instead of
    // starting over. The early copy stays first in creation order and is therefore handed out
    // first.
    EXPECT_EQ(pool.PooledCount(), 2u);
    EXPECT_EQ(pool.GetPooledObject("Bag"), &early);
}

TEST(SetupSingleton, SecondInstanceDestroysItselfAndSlotClearsWithTheFirst) {
    World world;
    FixedStepRunner run(world);
    auto& first = world.CreateObject("R1").AddComponent<RandomManager>();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> second(world.CreateObject("R2"));
    second->AddComponent<RandomManager>();
    run.Frames(1);
    EXPECT_EQ(RandomManager::Instance.Get(), &first);
    EXPECT_FALSE(second) << "the newcomer's whole object is gone";
    // The duplicate's departure left the slot alone; only the end of the instance that holds it
    // empties the slot.
    world.Destroy(&first.GetGameObject());
    run.Frames(1);
    EXPECT_FALSE(RandomManager::Instance);
}

// A singleton that passes true as the last argument of SetupSingleton, to be set against
// RandomManager, whose instance goes with its scene.
struct Keeper : Component {
    static inline Ref<Keeper> Instance;
    void Awake() override { SetupSingleton(this, Instance, true); }
};

TEST(SetupSingleton, PersistentInstanceSurvivesSceneReload) {
    World world;
    FixedStepRunner run(world);
    world.Scenes().Register("Start",
                            [&](Scene&) { world.CreateObject("Keeper").AddComponent<Keeper>(); });
    world.Scenes().Register(
        "GameScene", [&](Scene&) { world.CreateObject("Pool").AddComponent<RandomManager>(); });
    world.Scenes().LoadScene("Start");
    world.Scenes().LoadSceneAsync("GameScene");
    run.Frames(1);
    // Kept so that the old manager can be told from its successor after the reload.
    Ref<RandomManager> oldRandom = RandomManager::Instance;
    Keeper* keeper = Keeper::Instance.Get();
    world.Scenes().UnloadSceneAsync("Start");
    world.Scenes().ReloadSceneAsync("GameScene");
    run.Frames(2);
    EXPECT_EQ(Keeper::Instance.Get(), keeper);
    EXPECT_FALSE(oldRandom);
    // This also fixes the order of a reload: the old manager must have left the slot before the
    // new one wakes, or the newcomer would count as a duplicate and destroy itself.
    EXPECT_TRUE(RandomManager::Instance) << "the reloaded scene's manager took the slot";
}

TEST(RandomManager, EachDrawReseedsWithTheNextSeed) {
    World world;
    auto& rm = world.CreateObject("R").AddComponent<RandomManager>();
    float first = rm.RandomValue();
    float second = rm.RandomValue();
    // The seeds are replayed backwards, 2 before 1, to show that a draw depends on its own seed
    // alone and not on the draws before it. The seed is raised before each draw, so the first one
    // uses 1.
    Random::InitState(2);
    EXPECT_EQ(second, Random::Value());
    Random::InitState(1);
    EXPECT_EQ(first, Random::Value());
    EXPECT_EQ(rm.Seed(), 2);
}

// Sets the maximum and the current health together, so a target starts at full health.
struct Dummy : Targetable {
    explicit Dummy(float hp) {
        _maxHealth = hp;
        _health = hp;
    }
};

struct DeathCounter {
    int deaths = 0;
    void On() { ++deaths; }
};

TEST(Targetable, HitsCountOnlyDuringWavesAndDeathIsAnnouncedOnce) {
    World world;
    auto& wave = world.CreateObject("Waves").AddComponent<WaveManager>();
    auto& t = world.CreateObject("Hut").AddComponent<Dummy>(10.0f);
    DeathCounter counter;
    // Holds the address of the counter and is declared after it, so it is destroyed first.
    EventSubscription heard(Events::TargetDied, &counter, &DeathCounter::On);

    t.Hit(4, nullptr);
    EXPECT_EQ(t.Health(), 10) << "between waves nothing happens";
    WaveManagerTestAccess::SetActive(wave, true);
    t.Hit(4, nullptr);
    EXPECT_EQ(t.Health(), 6);
    t.Hit(6, nullptr);  // exactly 0 kills
    EXPECT_TRUE(t.Died());
    // Neither a hit on a dead target nor a direct Die announces the death again, and health stays
    // at 0.
    t.Hit(6, nullptr);
    t.Die();
    EXPECT_EQ(counter.deaths, 1);
    EXPECT_EQ(t.Health(), 0);
}

// Counts its own Die calls, while DeathCounter counts announcements. The call to the base class is
// needed, since that is where the event comes from.
struct Wreck : Dummy {
    using Dummy::Dummy;
    int ownDeaths = 0;
    void Die() override {
        ++ownDeaths;
        Targetable::Die();
    }
};

TEST(Targetable, AFatalHitRunsTheSubclassDeath) {
    World world;
    auto& wave = world.CreateObject("Waves").AddComponent<WaveManager>();
    WaveManagerTestAccess::SetActive(wave, true);
    auto& t = world.CreateObject("Wall").AddComponent<Wreck>(5.0f);
    DeathCounter counter;
    EventSubscription heard(Events::TargetDied, &counter, &DeathCounter::On);
    t.Hit(2, nullptr);
    EXPECT_EQ(t.ownDeaths, 0);
    // Health goes 5, 3, and then this hit of 7 exceeds what is left; the overshoot still means a
    // single Die.
    t.Hit(7, nullptr);
    EXPECT_EQ(t.ownDeaths, 1) << "Hit calls Die through the virtual slot";
    EXPECT_EQ(counter.deaths, 1);
}

}  // namespace

namespace {

TEST(RandomizeSprite, PicksByTheManagersNextDraw) {
    World world;
    FixedStepRunner run(world);
    auto& rm = world.CreateObject("Random").AddComponent<RandomManager>();
    std::vector<std::string> pictures{"Decor/a", "Decor/b", "Decor/c"};
    GameObject& decor = world.CreateObject("Tree");
    auto& sprite = decor.AddComponent<SpriteRenderer>();
    decor.AddComponent<RandomizeSprite>().randomSprites = pictures;
    run.Frames(1);
    EXPECT_EQ(rm.Seed(), 1) << "one draw per decoration";
    // Replays the manager's first draw, which used seed 1, to work out the expected picture.
    Random::InitState(1);
    float v = Random::Value();
    EXPECT_EQ(sprite.sprite, pictures[static_cast<size_t>(v * 2)]);

    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<RandomizeSprite>().randomSprites = pictures;  // no renderer: nothing drawn
    run.Frames(1);
    // A decoration without a renderer must not use up a seed, because that would shift the draws
    // of everything after it.
    EXPECT_EQ(rm.Seed(), 1);
}

}  // namespace
