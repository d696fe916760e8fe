/*
 * Checks when scenes are built and torn down, and which scene an object belongs to. The fixture
 * registers two scenes as callbacks that create their objects, so a test loads a scene by name and
 * then looks its objects up in the world. Asynchronous requests take effect while frames run, so
 * the tests make the request, step the runner and then read the operation or search again. The
 * random number test at the end shares nothing with the scenes.
 */
#include <gtest/gtest.h>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace dusk;

namespace {

struct Marker : Component {
    // Shared by the whole process, so the fixture sets it back to zero before a test.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

struct SceneTest : ::testing::Test {
    // Declared before the runner, which is built from a reference to it.
    World world;
    FixedStepRunner run{world, 1.0 / 30};
    void SetUp() override {
        Marker::awakes = 0;
        world.Scenes().Register(
            "Start", [this](Scene&) { world.CreateObject("Manager").AddComponent<Marker>(); });
        world.Scenes().Register("GameScene", [this](Scene&) {
            GameObject& map = world.CreateObject("Map");
            world.CreateObject("Town", &map).AddComponent<Marker>();
        });
    }
};

TEST_F(SceneTest, AdditiveAsyncLoadTakesAFrameAndObjectsBelongToTheScene) {
    world.Scenes().LoadScene("Start");
    auto op = world.Scenes().LoadSceneAsync("GameScene");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.Find("Town"), nullptr);
    run.Frames(1);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(world.Find("Map/Town"), nullptr);
    EXPECT_EQ(world.Find("Town")->GetScene()->Name(), "GameScene");
    EXPECT_NE(world.Find("Manager"), nullptr) << "the start scene stays";
    // One awake comes from the Manager of the start scene and one from the Town.
    EXPECT_EQ(Marker::awakes, 2);
}

TEST_F(SceneTest, ReloadReplacesObjectsAndPersistentOnesSurvive) {
    world.Scenes().LoadScene("Start");
    world.Scenes().DontDestroyOnLoad(*world.Find("Manager"));
    world.Scenes().LoadSceneAsync("GameScene");
    run.Frames(1);
    // The Ref turns false when the object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> oldTown(world.Find("Town"));
    world.Scenes().UnloadSceneAsync("Start");
    auto op = world.Scenes().ReloadSceneAsync("GameScene");
    // A reload spans two frames: the first takes the old objects down, the second builds the new
    // ones and ends the operation.
    run.Frames(1);
    EXPECT_FALSE(oldTown) << "unloaded at the end of the frame of the request";
    EXPECT_FALSE(op->IsDone());
    run.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(world.Find("Town"), nullptr);
    EXPECT_NE(world.Find("Manager"), nullptr);
    EXPECT_EQ(world.Find("Manager")->GetScene(), &world.Scenes().PersistentScene());
}

TEST_F(SceneTest, AnObjectTakenOffItsParentStaysInItsOwnScene) {
    world.Scenes().LoadScene("Start");
    world.Scenes().DontDestroyOnLoad(*world.Find("Manager"));
    // Made under a persistent parent, so it belongs to the persistent scene without its own
    // DontDestroyOnLoad call.
    GameObject& kept = world.CreateObject("Kept", world.Find("Manager"));
    world.Scenes().LoadSceneAsync("GameScene");
    run.Frames(1);
    GameObject& town = *world.Find("Town");
    Ref<GameObject> townRef(town);
    town.SetParent(nullptr);
    kept.SetParent(nullptr);
    EXPECT_EQ(town.GetScene()->Name(), "GameScene");
    EXPECT_EQ(kept.GetScene(), &world.Scenes().PersistentScene());
    world.Scenes().ReloadSceneAsync("GameScene");
    run.Frames(2);
    EXPECT_FALSE(townRef) << "it went with the scene it was made in";
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheOperationStillEnds) {
    auto op = world.Scenes().LoadSceneAsync("Nowhere");
    run.Frames(1);
    // A failed load must also report done, or code waiting on the operation would wait forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(world.Scenes().GetScene("Nowhere"), nullptr);
}

TEST(Random, RangesFollowTheirBoundsAndSeedsRepeat) {
    Random::InitState(42);
    float first = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Value(), first);
    // With three possible values, 2000 draws that never give 3 would mean the lower bound is left
    // out.
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the upper bound of an integer range is excluded";
        sawLow |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // The small excess over 1 leaves room for float rounding in the length.
        ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0001f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
