/*
 * Drives agents, obstacles and movers frame by frame through a small world and checks where they
 * stand and what they report about their path. Obstacles block cells of the shared graph, agents
 * search it for a path and walk along it, and a change to the grid makes them search again in the
 * next frame. Setting a destination or teleporting gives a path at once, while other changes leave
 * it pending until a frame has run. The last two tests cover a mover that follows a given path and
 * an agent in a world without a graph.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/navigation/GridGraph.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/PathMover.h"

using namespace dusk;

namespace {

// A 10 × 10 map of half-unit nodes with its lower-left corner at the origin.
class NavAgentTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the graph is already there although it is
    // declared further down.
    NavAgentTest() { graph.Configure({0, 0}, 20, 20, 0.5f); }

    NavAgent& Agent(Vector2 at, float speed = 2.0f) {
        GameObject& o = world.CreateObject("walker");
        // The depth of 3 is there to be found unchanged after walking.
        o.transform.SetPosition({at.x, at.y, 3.0f});
        auto& a = o.AddComponent<NavAgent>();
        a.maxSpeed = speed;
        return a;
    }
    NavObstacle& Wall(Vector2 center, Vector2 size) {
        // The batch ends when the function returns, so the cells are already blocked when the
        // caller's next statement runs.
        World::Batch batch(world);  // set up before it wakes, as a template would be
        GameObject& o = world.CreateObject("wall");
        o.transform.SetPosition(center);
        auto& ob = o.AddComponent<NavObstacle>();
        ob.size = size;
        return ob;
    }
    Vector2 At(const NavAgent& a) const { return a.GetTransform().Position().XY(); }
    // Every corner still ahead stands on a free cell and every leg between them is clear.
    void ExpectClearPath(const NavAgent& a) {
        std::vector<Vector2> path;
        a.GetRemainingPath(path);
        // The first point serves as the start of a leg but is not itself tested for standing on a
        // free cell.
        for (size_t k = 1; k < path.size(); ++k) {
            EXPECT_TRUE(graph.IsWalkableAt(path[k]));
            EXPECT_TRUE(graph.LineOfSight(path[k - 1], path[k]));
        }
    }

    // Declared first because the graph and the runner are both built from it.
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    // With frames of 0.1 s an agent at the default test speed of 2 covers 0.2 units a frame. The
    // expected distances below rest on this.
    FixedStepRunner run{world, 0.1};
};

TEST_F(NavAgentTest, RemainingDistanceIsInfiniteUntilAPathIsKnown) {
    NavAgent& a = Agent({1, 1});
    // Infinity rather than zero keeps an agent without a path from looking as if it had arrived.
    EXPECT_TRUE(std::isinf(a.RemainingDistance()));
    EXPECT_FALSE(a.HasPath());
    EXPECT_EQ(a.SteeringTarget(), (Vector2{1, 1}));

    a.SetDestination({5, 4});
    EXPECT_TRUE(a.HasPath());
    EXPECT_TRUE(a.IsPathComplete());
    // The offsets 4 and 3 make a straight line of length 5, known before any frame has run.
    EXPECT_NEAR(a.RemainingDistance(), 5.0f, 1e-4f);
    run.Frames(10);  // 2 units at 2 units per second
    EXPECT_NEAR(a.RemainingDistance(), 3.0f, 1e-3f);
    EXPECT_FALSE(a.ReachedDestination());
    // Time for 4 units with 3 left: the agent must stop on the point and not run past it.
    run.Frames(20);
    EXPECT_TRUE(a.ReachedDestination());
    EXPECT_TRUE(a.ReachedEndOfPath());
    EXPECT_NEAR(a.RemainingDistance(), 0.0f, 1e-5f);
    EXPECT_EQ(At(a), (Vector2{5, 4}));
    EXPECT_EQ(a.GetTransform().Position().z, 3.0f) << "depth is left alone";
}

TEST_F(NavAgentTest, MovesByScaledFrameTimeOnlyWhileAllowed) {
    struct Case {
        const char* name;
        float timeScale;
        bool canMove, moverOn;
        float expected;  // after 10 frames of 0.1 s at maxSpeed 2
    };
    // Expected distance is 10 frames × 0.1 s × time scale × speed 2, so half speed gives 1.0.
    // Either switch being off gives 0 whatever the scale.
    const Case cases[] = {
        {"normal speed", 1.0f, true, true, 2.0f},  {"half speed", 0.5f, true, true, 1.0f},
        {"double speed", 2.0f, true, true, 4.0f},  {"paused", 0.0f, true, true, 0.0f},
        {"may not move", 1.0f, false, true, 0.0f}, {"mover off", 1.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = Agent({1, 1});
        PathMover& mover = a.GetGameObject().AddComponent<PathMover>();
        a.SetEnabled(false);  // the agent finds its mover when enabled
        a.SetEnabled(true);
        a.canMove = c.canMove;
        mover.SetEnabled(c.moverOn);
        Time::SetTimeScale(c.timeScale);
        a.SetDestination({9, 1});
        run.Frames(10);
        EXPECT_NEAR(At(a).x - 1.0f, c.expected, 1e-4f);
        EXPECT_NEAR(At(a).y, 1.0f, 1e-5f);
        // The scale is set by a static call and not on this world, so it must be put back or later
        // cases and tests would run at the wrong speed.
        Time::SetTimeScale(1.0f);
        world.Destroy(&a.GetGameObject());
        run.Frames(1);
    }
}

TEST_F(NavAgentTest, NewObstacleOnThePathMakesTheAgentGoRound) {
    NavAgent& a = Agent({1, 5});
    a.SetDestination({9, 5});
    run.Frames(1);
    // About 7.8: 8 units less the 0.2 walked in the first frame.
    float straight = a.RemainingDistance();

    NavObstacle& wall = Wall({5, 5}, {1, 6});  // x 4.5..5.5, y 2..8
    EXPECT_TRUE(a.PathPending()) << "the grid changed under the path";
    run.Frames(1);
    EXPECT_FALSE(a.PathPending());
    EXPECT_TRUE(a.IsPathComplete());
    EXPECT_GT(a.RemainingDistance(), straight + 1.0f);
    ExpectClearPath(a);

    // Hiding the object frees its cells, which is again a grid change and leads to a new search.
    wall.GetGameObject().SetActive(false);
    run.Frames(1);
    // Measured from where the agent now stands, since it has already turned off the old line.
    EXPECT_NEAR(a.RemainingDistance(), Vector2::Distance(At(a), {9, 5}), 1e-3f) << "straight again";
}

TEST_F(NavAgentTest, DestinationInsideABuildingEndsBesideIt) {
    Wall({5, 5}, {2, 2});  // x and y 4..6
    NavAgent& a = Agent({1, 5});
    a.SetDestination({5, 5});
    // The path is known at once, and it is marked incomplete because the goal itself is blocked.
    EXPECT_FALSE(a.IsPathComplete());
    EXPECT_NEAR(a.EndOfPath().x, 4.0f, 0.01f) << "the side the agent comes from";
    EXPECT_NEAR(a.EndOfPath().y, 5.0f, 1e-3f);
    // Enough for 6 units, twice the way to the wall.
    run.Frames(30);
    EXPECT_TRUE(a.ReachedEndOfPath());
    // Arriving at the end of an incomplete path is not arriving at the destination, so the two
    // answers must differ here.
    EXPECT_FALSE(a.ReachedDestination());
    EXPECT_NEAR(a.RemainingDistance(), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, DestinationFollowedWithinACellKeepsThePathEnd) {
    NavAgent& a = Agent({1, 1});
    a.SetDestination({6.1f, 6.1f});
    run.Frames(5);
    // On half-unit nodes 6.1, 6.2 and 6.3 all fall into index 12, hence the same cell.
    a.SetDestination({6.2f, 6.3f});  // same cell: no new search, the end moves along
    EXPECT_EQ(a.EndOfPath(), (Vector2{6.2f, 6.3f}));
    a.SetDestination({8.3f, 2.2f});
    EXPECT_EQ(a.EndOfPath(), (Vector2{8.3f, 2.2f}));
    run.Frames(100);
    EXPECT_TRUE(a.ReachedDestination());
    a.SetDestination({8.4f, 2.4f});  // after arriving, a nudge within the cell walks on
    // The nudge is about 0.224 long and a frame covers 0.2, so it takes two frames.
    run.Frames(2);
    EXPECT_EQ(At(a), (Vector2{8.4f, 2.4f}));
}

TEST_F(NavAgentTest, TeleportAndOutsideMovesSearchFromTheNewPlace) {
    NavAgent& a = Agent({1, 1});
    a.SetDestination({9, 1});
    // The agent keeps its destination and has a path from the new place without waiting for a
    // frame.
    a.Teleport({1, 9});
    EXPECT_EQ(At(a), (Vector2{1, 9}));
    EXPECT_TRUE(a.HasPath());
    EXPECT_NEAR(a.RemainingDistance(), std::sqrt(64.0f + 64.0f), 1e-3f);

    // A push by game code while the agent may not move (a fan, say): small pushes
    // add up until they are more than half a node.
    a.canMove = false;
    run.Frames(1);
    // Half a node is 0.25. One push of 0.2 stays below it, the second brings the total to 0.4 and
    // calls for a new search.
    a.GetTransform().Translate({0, -0.2f, 0});
    EXPECT_FALSE(a.PathPending());
    a.GetTransform().Translate({0, -0.2f, 0});
    EXPECT_TRUE(a.PathPending());
    run.Frames(1);
    EXPECT_FALSE(a.PathPending());
    EXPECT_EQ(At(a), (Vector2{1, 8.6f})) << "still held";
    a.canMove = true;
    run.Frames(1);
    // The frame that lets the agent go also moves it, hence the 0.2 taken off.
    EXPECT_NEAR(a.RemainingDistance(), Vector2::Distance({1, 8.6f}, {9, 1}) - 0.2f, 1e-3f);
}

TEST_F(NavAgentTest, HiddenAgentSearchesAgainWhenShown) {
    NavAgent& a = Agent({1, 1});
    a.SetDestination({4, 1});
    // Hiding drops the path but keeps the destination, so one frame after being shown the agent
    // has both searched and walked 0.2.
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_TRUE(a.PathPending());
    EXPECT_TRUE(std::isinf(a.RemainingDistance()));
    run.Frames(1);
    EXPECT_NEAR(a.RemainingDistance(), 3.0f - 0.2f, 1e-4f);
}

TEST_F(NavAgentTest, ObstaclesBlockTheirCellsWhileEnabledAndFollowTheirObject) {
    NavObstacle& first = Wall({5, 5}, {1, 1});
    EXPECT_EQ(first.BlockedCells().size(), 4u);  // the centres at 4.75 and 5.25
    EXPECT_FALSE(graph.IsWalkableAt({5.2f, 4.8f}));

    // The box spans 4.95 to 5.05 and holds no cell centre, so it falls back to the one cell from 5
    // to 5.5 on both axes. That cell is now blocked twice.
    NavObstacle& second = Wall({5, 5}, {0.1f, 0.1f});  // smaller than a cell: its centre's cell
    EXPECT_EQ(second.BlockedCells().size(), 1u);
    first.SetEnabled(false);
    EXPECT_FALSE(graph.IsWalkableAt({5.2f, 5.2f})) << "still held by the second";
    // This cell was held by the first wall alone.
    EXPECT_TRUE(graph.IsWalkableAt({4.8f, 4.8f}));
    world.Destroy(&second.GetGameObject());
    run.Frames(1);
    EXPECT_TRUE(graph.IsWalkableAt({5.2f, 5.2f}));

    first.SetEnabled(true);
    first.shape = NavObstacle::Shape::Circle;
    first.radius = 0.8f;
    first.GetTransform().SetPosition({2, 2});
    // The new shape, radius and position are taken up in a frame, which frees the old cells and
    // blocks the new ones.
    run.Frames(1);
    // Centres lie 0.25 or 0.75 from the middle on each axis. (0.25, 0.75) is 0.79 away and counts,
    // (0.75, 0.75) is 1.06 away and does not: 4 + 8 = 12.
    EXPECT_EQ(first.BlockedCells().size(), 12u);  // centres within 0.8 of (2, 2)
    EXPECT_TRUE(graph.IsWalkableAt({5.2f, 5.2f}));
    EXPECT_FALSE(graph.IsWalkableAt({2.6f, 2.2f}));

    graph.Configure({0, 0}, 20, 20, 0.5f);  // a new grid: obstacles stamp again
    EXPECT_TRUE(graph.IsWalkableAt({2.2f, 2.2f}));
    run.Frames(1);
    EXPECT_FALSE(graph.IsWalkableAt({2.2f, 2.2f}));
    // Must lift the blocks stamped on the new grid, not those of the grid that was replaced.
    first.SetEnabled(false);
    EXPECT_TRUE(graph.IsWalkableAt({2.2f, 2.2f}));
}

TEST(PathMover, FollowsItsOwnPathThroughEveryPointAndStopsWhenOff) {
    World world;
    FixedStepRunner run(world, 0.1);
    GameObject& o = world.CreateObject("cart");
    PathMover& m = o.AddComponent<PathMover>();
    m.speed = 1.0f;
    m.SetPath({{0, 1}, {1, 1}, {1, 0}});
    // One unit at speed 1 ends exactly on the first point, and the target must then be the next
    // one.
    run.Frames(10);
    EXPECT_NEAR(o.transform.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(o.transform.Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(m.SteeringTarget(), (Vector2{1, 1}));
    m.SetEnabled(false);
    run.Frames(10);
    EXPECT_NEAR(o.transform.Position().y, 1.0f, 1e-4f);
    m.SetEnabled(true);
    // Two units are left and 2.5 could be walked, so the mover must stop at the last point.
    run.Frames(25);
    EXPECT_TRUE(m.ReachedEnd());
    EXPECT_EQ(o.transform.Position().XY(), (Vector2{1, 0}));
    EXPECT_EQ(m.RemainingDistance(), 0.0f);
}

// No GridGraph is added to this world, so the agent has no grid to search and its path is the
// straight line of length 5, walked within the 6 seconds given.
TEST(NavAgentWithoutGraph, WalksStraightToTheDestination) {
    World world;
    FixedStepRunner run(world, 0.1);
    GameObject& o = world.CreateObject("walker");
    NavAgent& a = o.AddComponent<NavAgent>();
    a.maxSpeed = 1.0f;
    a.SetDestination({3, 4});
    EXPECT_NEAR(a.RemainingDistance(), 5.0f, 1e-5f);
    run.Frames(60);
    EXPECT_TRUE(a.ReachedDestination());
}

}  // namespace
