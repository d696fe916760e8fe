/*
 * Asks the physics world which colliders lie at a point or within a circle, and compares the names
 * and their order with what the scene should give. The fixture builds one scene of three objects
 * on different layers, and each test queries it directly. No test runs a frame, so the queries
 * must pick up moves, turns, scaling and disabling without a physics step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace dusk;

namespace {

constexpr int kEnemyLayer = 8;
constexpr std::uint32_t kRangeMask = 1u << PhysicsWorld::kIgnoreQueriesLayer;

class QueryTest : public ::testing::Test {
protected:
    // Along the x axis the spot covers -0.385 to 0.385, the range -1.5 to 2.5 and the zombie 2.8
    // to 3.2. The spot and the range overlap, so there only the mask decides which of them is
    // found; the zombie stands clear of both.
    QueryTest() {
        GameObject& s = world.CreateObject("spot");
        spot = &s.AddComponent<BoxCollider2D>(Vector2{0.77f, 0.77f},
                                              Collider2D::Definition{.isStatic = true});

        GameObject& r = world.CreateObject("range");
        r.layer = PhysicsWorld::kIgnoreQueriesLayer;
        r.transform.SetPosition({0.5f, 0});
        r.AddComponent<CircleCollider2D>(
            2.0f, Collider2D::Definition{.isTrigger = true, .isStatic = true});

        GameObject& z = world.CreateObject("zombie");
        z.layer = kEnemyLayer;
        z.transform.SetPosition({3, 0});
        zombie = &z.AddComponent<CircleCollider2D>();
        zombie->radius = 0.2f;
    }

    // Keeps the order of the results, because the tests compare the order as well as the names.
    std::vector<std::string> NamesOf(const std::vector<Collider2D*>& found) {
        std::vector<std::string> names;
        for (Collider2D* c : found) names.push_back(c->GetGameObject().Name());
        return names;
    }

    World world;
    // Must stay below world: members are initialised in the order of declaration, and this one is
    // looked up from the world.
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    BoxCollider2D* spot = nullptr;
    CircleCollider2D* zombie = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(QueryTest, PointQueriesHonourTheLayerMask) {
    struct Case {
        Vector2 point;
        std::uint32_t mask;
        Names expected;
    };
    // The points 0.38 and 0.40 sit either side of the spot's half size, 0.77 / 2 = 0.385.
    const std::vector<Case> cases = {
        {{0, 0},
         PhysicsWorld::kDefaultQueryLayers,
         {"spot"}},  // the range lies on the ignored layer
        {{0, 0}, kRangeMask, {"range"}},
        {{0, 0}, PhysicsWorld::kAllLayers, {"spot", "range"}},  // in the order they were enabled
        {{0.38f, 0.38f}, PhysicsWorld::kAllLayers, {"spot", "range"}},
        {{0.40f, 0}, PhysicsWorld::kDefaultQueryLayers, {}},  // just outside the spot
        {{3.1f, 0}, 1u << kEnemyLayer, {"zombie"}},
        {{3.1f, 0}, 1u, {}},
        {{2.4f, 0}, PhysicsWorld::kAllLayers, {"range"}},  // triggers are found too
        {{9, 9}, PhysicsWorld::kAllLayers, {}},
    };
    // One vector serves all the cases, so each query has to replace the results of the one before.
    std::vector<Collider2D*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.point.x << ", " << c.point.y << ") mask " << c.mask);
        physics.OverlapPointAll(c.point, found, c.mask);
        EXPECT_EQ(NamesOf(found), c.expected);
        // The single query must agree with the first entry of the full list, or give null where
        // that list is empty.
        Collider2D* first = physics.OverlapPoint(c.point, c.mask);
        EXPECT_EQ(first ? first->GetGameObject().Name() : "",
                  c.expected.empty() ? "" : c.expected[0]);
    }
}

TEST_F(QueryTest, QueriesSeeTransformsOfThisFrame) {
    spot->GetTransform().SetPosition({10, 10});
    EXPECT_EQ(physics.OverlapPoint({10.3f, 10.3f}), spot) << "no physics step needed";
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);

    // A long thin box stood upright by its rotation, then stretched by its scale.
    spot->size = {2.0f, 0.2f};
    // The box's half length of 1 now points up, reaching y = 11, while sideways it reaches only
    // 0.1 from x = 10.
    spot->GetTransform().SetRotation(90.0f);
    EXPECT_EQ(physics.OverlapPoint({10, 10.9f}), spot);
    EXPECT_EQ(physics.OverlapPoint({10.9f, 10}), nullptr);
    // Scale acts on the box's own x axis, which now points up, so the half length doubles to 2 and
    // 11.9 falls inside 12.
    spot->GetTransform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(physics.OverlapPoint({10, 11.9f}), spot);

    zombie->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({3, 0}, 1u << kEnemyLayer), nullptr);
}

TEST_F(QueryTest, CircleOverlapFindsShapesItTouches) {
    std::vector<Collider2D*> found;
    physics.OverlapCircleAll({3.3f, 0}, 0.15f, found, PhysicsWorld::kAllLayers);
    EXPECT_EQ(NamesOf(found), (Names{"zombie"}));  // 0.3 apart < 0.2 + 0.15; the range ends at 2.5
    // The centres are now 0.4 apart, more than 0.2 + 0.15 = 0.35.
    physics.OverlapCircleAll({3.4f, 0}, 0.15f, found, PhysicsWorld::kAllLayers);
    EXPECT_TRUE(found.empty());
}

}  // namespace
