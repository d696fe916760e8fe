/*
 * Checks grid path finding against slower references built from simpler rules. Dijkstra gives the
 * lowest cost between two cells, CheckedCost adds up a returned cell path while testing its legs,
 * and ExpectWalkable samples world paths against the graph. Random grids from fixed seeds compare
 * these in bulk, for the default search and for the fast one, which may cost more by a stated
 * factor. Small hand-made maps then pin down corners, blocked or closed-off goals, starts inside a
 * block and refused settings. Tests that loop over several grids call Configure for each, relying
 * on it to drop the earlier blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/GridGraph.h"

using namespace dusk;

namespace {

// Cost of a diagonal step where a straight one costs 1. Dijkstra and CheckedCost must share it, or
// their totals could not be compared.
constexpr double kSqrt2 = 1.41421356237309504880;

// Rows are listed top to bottom, so the picture reads like the map; '#' is blocked.
void Carve(GridGraph& g, const std::vector<std::string>& rows) {
    // Row r becomes y = h - 1 - r because y grows upwards: with four rows, a '#' at index 2 of row
    // 2 blocks cell (2,1).
    int h = static_cast<int>(rows.size());
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < static_cast<int>(rows[r].size()); ++x)
            if (rows[r][x] == '#') g.Block({x, h - 1 - r});
}

// Also asked about cells one step off the map. Dijkstra has no bounds check of its own, so it
// needs false there to keep its array index in range.
bool Free(const GridGraph& g, int x, int y) {
    return g.IsWalkable({x, y});
}

// Plain Dijkstra over the same moves: 8 neighbours, a diagonal only with both sides free.
std::vector<double> Dijkstra(const GridGraph& g, GridCell from) {
    const int w = g.Width(), h = g.Height();
    // Indexed row by row as y * w + x, the same formula callers must use to read the result.
    // Infinity marks a cell that was not reached.
    std::vector<double> dist(static_cast<size_t>(w * h), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    // std::greater turns the queue into a min-heap, so the cheapest open cell comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[from.y * w + from.x] = 0;
    open.push({0, from.y * w + from.x});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // A cell is pushed again whenever its cost drops, and the older, dearer entries stay in
        // the queue. They are skipped here.
        if (d > dist[i]) continue;
        int x = i % w, y = i / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !Free(g, x + dx, y + dy)) continue;
                if (dx && dy && (!Free(g, x + dx, y) || !Free(g, x, y + dy))) continue;
                double nd = d + ((dx && dy) ? kSqrt2 : 1.0);
                int j = (y + dy) * w + x + dx;
                if (nd < dist[j]) {
                    dist[j] = nd;
                    open.push({nd, j});
                }
            }
    }
    return dist;
}

// Cost of a jump-point path, checking that every leg is one straight or
// diagonal line over free cells that never cuts a corner.
double CheckedCost(const GridGraph& g, const std::vector<GridCell>& path) {
    // A path of no cells or one cell has no legs and costs 0.
    double cost = 0;
    for (size_t k = 1; k < path.size(); ++k) {
        int dx = path[k].x - path[k - 1].x, dy = path[k].y - path[k - 1].y;
        EXPECT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) << "leg " << k;
        // The signs give the single step along the leg: from (2,5) to (5,2) dx is 3 and dy is -3,
        // so the step is (1,-1), taken three times for a cost of about 4.243.
        int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
        GridCell c = path[k - 1];
        while (!(c == path[k])) {
            if (sx && sy) {
                // Tested before the step is taken, since the two side cells are counted from the
                // cell being left.
                EXPECT_TRUE(Free(g, c.x + sx, c.y) && Free(g, c.x, c.y + sy)) << "cut corner";
            }
            c = {c.x + sx, c.y + sy};
            EXPECT_TRUE(g.IsWalkable(c));
            cost += (sx && sy) ? kSqrt2 : 1.0;
        }
    }
    return cost;
}

double Length(const std::vector<Vector2>& path) {
    double l = 0;
    for (size_t k = 1; k < path.size(); ++k) l += Vector2::Distance(path[k - 1], path[k]);
    return l;
}

// Walks each leg in small steps: every point passed lies on a free cell.
void ExpectWalkable(const GridGraph& g, const std::vector<Vector2>& path) {
    for (size_t k = 1; k < path.size(); ++k) {
        // Samples lie at most a fiftieth of a node apart. A leg of 1 unit on half-unit nodes gets
        // about 101 steps, and the added 1 keeps a leg of zero length from dividing by zero.
        int steps =
            static_cast<int>(Vector2::Distance(path[k - 1], path[k]) / (g.NodeSize() * 0.02f)) + 1;
        for (int s = 0; s <= steps; ++s) {
            Vector2 p = Vector2::Lerp(path[k - 1], path[k], static_cast<float>(s) / steps);
            // A failed ASSERT returns from this helper alone, so the calling test runs on.
            // Stopping here avoids a message for every further sample.
            ASSERT_TRUE(g.IsWalkableAt(p)) << "leg " << k << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

// GoogleTest builds a new fixture for each test, so blocks and settings carry over between the
// cases inside one test but not from test to test.
class GridPathTest : public ::testing::Test {
protected:
    // Must stay above graph, which is initialised from it.
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
};

TEST_F(GridPathTest, JumpPointPathsAreOptimalOnRandomGrids) {
    struct Case {
        unsigned seed;
        int size;
        int blockedPercent;
    };
    const Case cases[] = {{1, 24, 10}, {2, 24, 25}, {3, 40, 30}, {4, 40, 35},
                          {5, 64, 20}, {6, 30, 36}, {7, 150, 12}};
    std::vector<GridCell> cells;
    std::vector<Vector2> path;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        // The origin off zero and the half-unit nodes make world and cell coordinates differ, so
        // mixing them up would show.
        graph.Configure({-3, 2}, c.size, c.size, 0.5f);
        // The raw output of mt19937 is fixed by the standard, so a seed gives the same grid
        // everywhere. Adding or removing a draw changes the grid or the queries that follow it.
        std::mt19937 rng(c.seed);
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                if (static_cast<int>(rng() % 100) < c.blockedPercent) graph.Block({x, y});
        int compared = 0, unreachable = 0;
        // One Dijkstra per start serves eight goals.
        for (int q = 0; q < 10; ++q) {
            // Braces evaluate left to right, so x is drawn before y on every compiler.
            GridCell a{static_cast<int>(rng() % c.size), static_cast<int>(rng() % c.size)};
            if (!graph.IsWalkable(a)) continue;
            std::vector<double> dist = Dijkstra(graph, a);
            for (int k = 0; k < 8; ++k) {
                GridCell b{static_cast<int>(rng() % c.size), static_cast<int>(rng() % c.size)};
                if (!graph.IsWalkable(b)) continue;
                double best = dist[b.y * c.size + b.x];
                bool found = graph.FindCellPath(a, b, cells);
                // An infinite reference cost means no route exists, and the search must then
                // report failure rather than some partial path.
                ASSERT_EQ(found, std::isfinite(best));
                if (!found) {
                    ++unreachable;
                    continue;
                }
                ++compared;
                // Costs are compared, not cells, because several different paths can share the
                // lowest cost.
                EXPECT_NEAR(CheckedCost(graph, cells), best, 1e-3);
                // The straightened world path is never longer than the grid's best.
                bool complete = false;
                ASSERT_TRUE(
                    graph.FindPath(graph.CellCenter(a), graph.CellCenter(b), path, &complete));
                EXPECT_TRUE(complete);
                // The reference counts in cells, so it is scaled by the node size to compare with
                // a length in world units.
                EXPECT_LE(Length(path), best * graph.NodeSize() + 1e-3);
                ExpectWalkable(graph, path);
            }
        }
        // Guards against a run that passes because nearly every query was skipped as blocked or
        // unreachable.
        EXPECT_GE(compared, 10);
        if (c.blockedPercent >= 35) {
            EXPECT_GT(unreachable, 0) << "dense grids test cut-off pairs too";
        }
    }
}

// Towns as the game builds them: a fifth of the cells blocked in blocks of 2–7
// cells dropped where they fit.
void DenseTown(GridGraph& g, std::mt19937& rng) {
    const int shapes[][2] = {{1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}, {1, 5},
                             {5, 1}, {2, 3}, {3, 2}, {1, 7}, {7, 1}};
    const int w = g.Width(), h = g.Height();
    // Integer form of "less than a fifth": on a 64 × 64 map, 819 blocked cells give 4095 < 4096
    // and the loop goes on, while 820 end it. The last block may overshoot by a few cells.
    for (int blocked = 0; blocked * 5 < w * h;) {
        const auto& s = shapes[rng() % std::size(shapes)];
        // The + 1 lets a block touch the far edge: width 7 on a map 64 wide has 58 starts, 0 to
        // 57, the last covering 57 to 63. The map must be at least 7 cells each way, or the
        // divisor here could be zero.
        int x0 = static_cast<int>(rng() % static_cast<unsigned>(w - s[0] + 1));
        int y0 = static_cast<int>(rng() % static_cast<unsigned>(h - s[1] + 1));
        bool fits = true;
        // Blocks may touch but not overlap, which is what lets the count below add the full area
        // of the shape.
        for (int y = y0; y < y0 + s[1]; ++y)
            for (int x = x0; x < x0 + s[0]; ++x) fits = fits && g.IsWalkable({x, y});
        if (!fits) continue;
        for (int y = y0; y < y0 + s[1]; ++y)
            for (int x = x0; x < x0 + s[0]; ++x) g.Block({x, y});
        blocked += s[0] * s[1];
    }
}

TEST_F(GridPathTest, FastPathsAreValidAndWithinTheBoundOnRandomGrids) {
    struct Case {
        unsigned seed;
        int size;
        int noisePercent;  // 0: a dense town instead of scattered cells
    };
    const Case cases[] = {{11, 64, 0}, {12, 64, 0}, {13, 100, 0}, {14, 40, 25}, {15, 30, 36}};
    std::vector<GridCell> optimal, fast;
    std::vector<Vector2> optimalPath, fastPath;
    double ratioSum = 0;
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        graph.Configure({-3, 2}, c.size, c.size, 0.5f);
        std::mt19937 rng(c.seed);
        if (c.noisePercent == 0) DenseTown(graph, rng);
        // Runs for towns too. With 0 percent nothing is blocked, but the numbers are still drawn,
        // so skipping the loop would change the queries of those seeds.
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                if (static_cast<int>(rng() % 100) < c.noisePercent) graph.Block({x, y});
        auto any = [&] {
            return GridCell{static_cast<int>(rng() % c.size), static_cast<int>(rng() % c.size)};
        };
        for (int q = 0; q < 60; ++q) {
            GridCell a = any(), b = any();
            // Blocked and cut-off goals too: both searches must end at the same place.
            bool complete = false, fastComplete = false;
            Vector2 from = graph.CellCenter(a), to = graph.CellCenter(b);
            // Succeeds even when the goal is blocked or cut off: the path then ends at a
            // substitute point and complete tells the difference.
            ASSERT_TRUE(graph.FindPath(from, to, optimalPath, &complete));
            ASSERT_TRUE(graph.FindPath(from, to, fastPath, &fastComplete, PathSearch::Fast));
            EXPECT_EQ(fastComplete, complete);
            EXPECT_EQ(fastPath.front(), from);
            EXPECT_EQ(fastPath.back(), optimalPath.back());
            if (!graph.IsWalkable(a)) continue;  // the way out of a block crosses it
            ExpectWalkable(graph, fastPath);

            // A blocked goal has no cell path to compare, so the checks below need both ends free.
            if (!graph.IsWalkable(b)) continue;
            bool found = graph.FindCellPath(a, b, optimal);
            ASSERT_EQ(graph.FindCellPath(a, b, fast, PathSearch::Fast), found);
            // With a equal to b both world paths have no length and the ratio below would be 0 /
            // 0.
            if (!found || a == b) continue;
            ASSERT_EQ(fast.front(), a);
            ASSERT_EQ(fast.back(), b);
            double best = CheckedCost(graph, optimal);
            // The bound limits the cost of the cell path for each single query. The walked lengths
            // are judged by their average further down.
            EXPECT_LE(CheckedCost(graph, fast), best * GridGraph::kFastBound + 1e-3);
            ratioSum += Length(fastPath) / Length(optimalPath);
            ++compared;
        }
    }
    // Half of the 300 queries must have been compared. As an ASSERT it also stops the test before
    // a division by zero.
    ASSERT_GE(compared, 150);
    EXPECT_LE(ratioSum / compared, 1.03) << "walked paths at most 3 % longer on average";
}

// In the first map two straight steps over (1,2) cost 2. In the second both side cells are
// blocked, and each diagonal round (2,1) would cut it, so the way is (1,0), (2,0), (3,0), (3,1),
// (3,2), (2,2): six straight steps.
TEST_F(GridPathTest, DiagonalStepsNeverCutACorner) {
    struct Case {
        std::vector<std::string> map;
        double gridCost;
    };
    // Always from cell (1,1) to cell (2,2), whose shared corner is the point (2,2).
    const Case cases[] = {
        {{"....", "....", "..#.", "...."}, 2.0},               // (2,1) blocked: one corner
        {{".....", ".....", ".#...", "..#..", "....."}, 6.0},  // (1,2) and (2,1): a gap
    };
    std::vector<GridCell> cells;
    std::vector<Vector2> path;
    for (const Case& c : cases) {
        int n = static_cast<int>(c.map.size());
        graph.Configure({0, 0}, n, n, 1.0f);
        Carve(graph, c.map);
        ASSERT_TRUE(graph.FindCellPath({1, 1}, {2, 2}, cells));
        EXPECT_NEAR(CheckedCost(graph, cells), c.gridCost, 1e-4);
        ASSERT_TRUE(graph.FindPath({1.5f, 1.5f}, {2.5f, 2.5f}, path));
        // The straight line meets the blocked cells only at the corner point, and that alone must
        // break the sight.
        EXPECT_FALSE(graph.LineOfSight({1.5f, 1.5f}, {2.5f, 2.5f}));
        // A path straight through the corner would measure about 1.41.
        EXPECT_GE(Length(path), 2.0 - 1e-4);
        ExpectWalkable(graph, path);
        for (size_t k = 1; k < path.size(); ++k)
            for (int s = 0; s <= 100; ++s) {
                Vector2 p = Vector2::Lerp(path[k - 1], path[k], s / 100.0f);
                // Going round by cell centres passes the corner at half a cell, 0.5, so the limit
                // sits just below that.
                EXPECT_GT(Vector2::Distance(p, {2, 2}), 0.49f) << "through the corner";
            }
    }
}

TEST_F(GridPathTest, BlockedDestinationEndsAtTheNearestReachablePoint) {
    graph.Configure({0, 0}, 10, 10, 1.0f);
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x) graph.Block({x, y});  // a building
    std::vector<Vector2> path;
    // Preset to the opposite of the expected answer, so a call that leaves it unwritten fails the
    // test.
    bool complete = true;
    // The building covers 4 to 7 on both axes, so its middle is 1.5 from all four sides. The tie
    // has to be settled by where the walker comes from.
    ASSERT_TRUE(graph.FindPath({0.5f, 5.5f}, {5.5f, 5.5f}, path, &complete));
    EXPECT_FALSE(complete);
    // The side facing the walker: the right edge of cell (3,5), level with the target.
    EXPECT_NEAR(path.back().x, 4.0f, 0.01f);
    EXPECT_NEAR(path.back().y, 5.5f, 1e-4f);
    // The end must lie just inside the free cell; a point on x = 4 itself would belong to the
    // building.
    EXPECT_EQ(graph.CellAt(path.back()), (GridCell{3, 5}));
    ExpectWalkable(graph, path);
}

TEST_F(GridPathTest, CutOffRegionIsNeverEntered) {
    graph.Configure({0, 0}, 12, 12, 1.0f);
    Carve(graph, {"............",  //
                  "............",  //
                  ".....#####..",  //
                  ".....#...#..",  //
                  ".....#...#..",  // the yard (6..8, 6..8) is closed on every side
                  ".....#...#..",  //
                  ".....#####..",  //
                  "............",  //
                  "............",  //
                  "............",  //
                  "............",  //
                  "............"});
    std::vector<Vector2> path;
    bool complete = true;
    ASSERT_TRUE(graph.FindPath({0.5f, 6.5f}, {7.5f, 6.5f}, path, &complete));
    EXPECT_FALSE(complete);
    // Below the yard's bottom wall lies nearer (2 cells) than its left side (3 cells).
    EXPECT_EQ(graph.CellAt(path.back()), (GridCell{7, 4}));
    ExpectWalkable(graph, path);

    // Opening the wall joins the yard: the same search now arrives.
    graph.Block({5, 6});  // blocked twice: one unblock is not enough
    // Blocks are counted per cell: the map gave (5,6) one and the line above a second, so it opens
    // when the count is back at zero.
    graph.Unblock({5, 6});
    EXPECT_FALSE(graph.IsWalkable({5, 6}));
    graph.Unblock({5, 6});
    ASSERT_TRUE(graph.FindPath({0.5f, 6.5f}, {7.5f, 6.5f}, path, &complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(path.back(), (Vector2{7.5f, 6.5f}));
    ExpectWalkable(graph, path);
}

// The start lies 0.4 above the lower edge of cell (3,3) and 0.6 below the upper one, so the way
// out is down. The first point of the path stays the blocked start, which is why the exit is
// looked for at index 1.
TEST_F(GridPathTest, StartInsideABlockLeavesByTheNearestFreeCell) {
    graph.Configure({0, 0}, 8, 8, 1.0f);
    for (int x = 2; x <= 4; ++x) graph.Block({x, 3});
    std::vector<Vector2> path;
    ASSERT_TRUE(graph.FindPath({3.5f, 3.4f}, {3.5f, 0.5f}, path));
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(graph.CellAt(path[1]), (GridCell{3, 2}));
    EXPECT_EQ(path.back(), (Vector2{3.5f, 0.5f}));
}

TEST_F(GridPathTest, NearestWalkablePoint) {
    graph.ConfigureCentered({0, 0}, 10, 10, 0.5f);  // covers [-2.5, 2.5] on both axes
    for (int y = 4; y <= 5; ++y)
        for (int x = 4; x <= 5; ++x) graph.Block({x, y});  // [-0.5, 0.5] square
    struct Case {
        Vector2 point, expected;
    };
    const Case cases[] = {
        {{1.2f, -1.3f}, {1.2f, -1.3f}},  // already walkable
        {{0.4f, 0.1f}, {0.5f, 0.1f}},    // in the block, nearest the right side
        {{-0.1f, -0.45f}, {-0.1f, -0.5f}},
        {{4.0f, 1.0f}, {2.5f, 1.0f}},  // off the map
    };
    // The expected points lie on edges. The small tolerance leaves room for the result to sit just
    // inside the free cell, as the last check demands.
    for (const Case& c : cases) {
        Vector2 p = graph.NearestWalkable(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 0.002f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(p.y, c.expected.y, 0.002f) << c.point.x << ", " << c.point.y;
        EXPECT_TRUE(graph.IsWalkableAt(p));
    }
}

// Each bad call breaks one value: a width of 0, then a node size of -1. The width check catches
// the first and the node size check the second.
TEST(GridGraph, BadConfigurationIsRefusedAndKeepsTheOldGrid) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    graph.Configure({0, 0}, 5, 5, 1.0f);
    graph.Configure({0, 0}, 0, 5, 1.0f);
    graph.Configure({0, 0}, 5, 5, -1.0f);
    EXPECT_EQ(graph.Width(), 5);
    EXPECT_EQ(graph.NodeSize(), 1.0f);
}

}  // namespace
