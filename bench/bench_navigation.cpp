// Path-finding on a map-sized grid: 120 × 120 nodes of 0.385 units (half a
// building spot) with a town of buildings and walls in the middle, zombies
// coming from a ring outside it; and dense towns of small blocks, where the
// optimal and the fast search run the same queries side by side. Counters: ns per query or per
// frame (the time column), nodes expanded, heap allocations per query or frame (a counting operator
// new; 0 once warm).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/GridGraph.h"
#include "engine/navigation/NavAgent.h"

namespace {

using namespace dusk;

constexpr float kSpot = 0.77f;
constexpr float kNode = kSpot / 2;
constexpr int kSide = 120;

// A town of 14 × 14 spots: two buildings in three, the rest open, and a ring
// of walls with a few gaps two spots out. Returns the building centres.
std::vector<Vector2> BuildTown(GridGraph& graph, std::mt19937& rng) {
    graph.ConfigureCentered({0, 0}, kSide, kSide, kNode);
    std::vector<Vector2> buildings;
    auto blockSpot = [&](int sx, int sy) {
        Vector2 c{sx * kSpot, sy * kSpot};
        GridCell lo = graph.CellAt(c - Vector2{kNode * 0.9f, kNode * 0.9f});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) graph.Block({lo.x + x, lo.y + y});
        return c;
    };
    for (int sy = -7; sy < 7; ++sy)
        for (int sx = -7; sx < 7; ++sx)
            if (rng() % 3 != 0) buildings.push_back(blockSpot(sx, sy));
    for (int i = -9; i <= 9; ++i) {
        if (std::abs(i) % 5 == 2) continue;  // gates
        blockSpot(i, -9);
        blockSpot(i, 9);
        blockSpot(-9, i);
        blockSpot(9, i);
    }
    return buildings;
}

Vector2 OnRing(std::mt19937& rng, float radius) {
    float a = static_cast<float>(rng() % 6283) / 1000.0f;
    return {radius * std::sin(a), radius * std::cos(a)};
}

struct Queries {
    std::vector<Vector2> from, to;
};

Queries MakeQueries(const std::vector<Vector2>& buildings, std::mt19937& rng) {
    Queries q;
    for (int i = 0; i < 256; ++i) {
        q.from.push_back(OnRing(rng, 20.0f));
        // Zombies head for buildings (blocked: the path ends beside them) or open ground.
        q.to.push_back(i % 4 == 3 ? OnRing(rng, 3.0f) : buildings[rng() % buildings.size()]);
    }
    return q;
}

void BM_PathQuery(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    std::mt19937 rng(7);
    Queries q = MakeQueries(BuildTown(graph, rng), rng);
    std::vector<Vector2> path;
    for (size_t i = 0; i < q.from.size(); ++i) graph.FindPath(q.from[i], q.to[i], path);  // warm
    long alloc0 = dusk::test::AllocationCounter::Count();
    size_t i = 0, points = 0;
    for (auto _ : state) {
        graph.FindPath(q.from[i], q.to[i], path);
        points += path.size();
        i = (i + 1) % q.from.size();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["points/path"] = static_cast<double>(points) / n;
    state.counters["allocs/query"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / n;
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// The search alone, without choosing the end or straightening.
void BM_JumpPointSearch(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    std::mt19937 rng(7);
    Queries q = MakeQueries(BuildTown(graph, rng), rng);
    std::vector<GridCell> starts, goals, cells;
    for (size_t i = 0; i < q.from.size(); ++i) {
        Vector2 goal = graph.NearestWalkable(q.to[i]);
        if (!graph.FindCellPath(graph.CellAt(q.from[i]), graph.CellAt(goal), cells)) continue;
        starts.push_back(graph.CellAt(q.from[i]));
        goals.push_back(graph.CellAt(goal));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(graph.FindCellPath(starts[i], goals[i], cells));
        i = (i + 1) % starts.size();
    }
}
BENCHMARK(BM_JumpPointSearch)->Unit(benchmark::kMicrosecond);

// Dense towns: 20 % of the cells blocked in blocks of 2–7 cells (huts, sheds,
// short walls), dropped at random where they fit, on a grid of unit nodes.
void DenseTown(GridGraph& graph, int side, unsigned seed) {
    graph.Configure({0, 0}, side, side, 1.0f);
    std::mt19937 rng(seed);
    const int shapes[][2] = {{1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}, {1, 4}, {4, 1}, {1, 5},
                             {5, 1}, {2, 3}, {3, 2}, {1, 6}, {6, 1}, {1, 7}, {7, 1}};
    int blocked = 0;
    while (blocked * 5 < side * side) {
        const auto& shape = shapes[rng() % std::size(shapes)];
        int x0 = static_cast<int>(rng() % static_cast<unsigned>(side - shape[0] + 1));
        int y0 = static_cast<int>(rng() % static_cast<unsigned>(side - shape[1] + 1));
        bool fits = true;
        for (int y = y0; y < y0 + shape[1]; ++y)
            for (int x = x0; x < x0 + shape[0]; ++x) fits = fits && graph.IsWalkable({x, y});
        if (!fits) continue;
        for (int y = y0; y < y0 + shape[1]; ++y)
            for (int x = x0; x < x0 + shape[0]; ++x) graph.Block({x, y});
        blocked += shape[0] * shape[1];
    }
}

// 1,000 pairs of walkable cells that are joined, the same every run.
std::vector<std::pair<GridCell, GridCell>> DenseQueries(GridGraph& graph, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::pair<GridCell, GridCell>> queries;
    std::vector<GridCell> cells;
    auto any = [&] {
        return GridCell{static_cast<int>(rng() % static_cast<unsigned>(graph.Width())),
                        static_cast<int>(rng() % static_cast<unsigned>(graph.Height()))};
    };
    while (queries.size() < 1000) {
        GridCell a = any(), b = any();
        if (graph.FindCellPath(a, b, cells)) queries.emplace_back(a, b);
    }
    return queries;
}

double GridCost(const std::vector<GridCell>& path) {
    double cost = 0;
    for (size_t k = 1; k < path.size(); ++k) {
        int dx = std::abs(path[k].x - path[k - 1].x), dy = std::abs(path[k].y - path[k - 1].y);
        cost += std::max(dx, dy) - std::min(dx, dy) + std::numbers::sqrt2 * std::min(dx, dy);
    }
    return cost;
}

double WorldLength(const std::vector<Vector2>& path) {
    double length = 0;
    for (size_t k = 1; k < path.size(); ++k) length += Vector2::Distance(path[k - 1], path[k]);
    return length;
}

// The search alone over the 1,000 queries, optimal (arg 0) or fast (arg 1).
// Counters: queries per second, and the mean and worst grid path cost of this
// mode over the optimal one's, and the same for the straightened world paths.
void BM_DenseTownSearch(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    const int side = static_cast<int>(state.range(0));
    const PathSearch mode = state.range(1) ? PathSearch::Fast : PathSearch::Optimal;
    DenseTown(graph, side, 21);
    auto queries = DenseQueries(graph, 22);
    std::vector<GridCell> optimal, cells;
    std::vector<Vector2> optimalPath, path;
    double gridSum = 0, gridWorst = 1, pathSum = 0;
    for (auto [a, b] : queries) {
        graph.FindCellPath(a, b, optimal);
        graph.FindCellPath(a, b, cells, mode);
        double ratio = GridCost(cells) / GridCost(optimal);
        gridSum += ratio;
        gridWorst = std::max(gridWorst, ratio);
        graph.FindPath(graph.CellCenter(a), graph.CellCenter(b), optimalPath);
        graph.FindPath(graph.CellCenter(a), graph.CellCenter(b), path, nullptr, mode);
        pathSum += WorldLength(path) / WorldLength(optimalPath);
    }
    size_t i = 0;
    long expanded = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            graph.FindCellPath(queries[i].first, queries[i].second, cells, mode));
        expanded += graph.LastSearchExpanded();
        i = (i + 1) % queries.size();
    }
    auto n = static_cast<double>(queries.size());
    state.counters["queries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["expanded"] =
        static_cast<double>(expanded) / static_cast<double>(state.iterations());
    state.counters["grid/opt"] = gridSum / n;
    state.counters["grid/opt max"] = gridWorst;
    state.counters["path/opt"] = pathSum / n;
}
BENCHMARK(BM_DenseTownSearch)
    ->ArgsProduct({{64, 128}, {0, 1}})
    ->ArgNames({"side", "fast"})
    ->Unit(benchmark::kMicrosecond);

// The whole query (end choice, search, straightening) over the same 1,000 pairs.
void BM_DenseTownPath(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    const PathSearch mode = state.range(1) ? PathSearch::Fast : PathSearch::Optimal;
    DenseTown(graph, static_cast<int>(state.range(0)), 21);
    auto queries = DenseQueries(graph, 22);
    std::vector<Vector2> path;
    size_t i = 0;
    for (auto _ : state) {
        auto [a, b] = queries[i];
        benchmark::DoNotOptimize(
            graph.FindPath(graph.CellCenter(a), graph.CellCenter(b), path, nullptr, mode));
        i = (i + 1) % queries.size();
    }
    state.counters["queries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DenseTownPath)
    ->ArgsProduct({{64, 128}, {0, 1}})
    ->ArgNames({"side", "fast"})
    ->Unit(benchmark::kMicrosecond);

// One zombie's query on the largest dense town: from the middle of its west edge
// to the hut nearest the centre (blocked, so the path ends beside it).
void BM_EdgeToHut(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    const PathSearch mode = state.range(0) ? PathSearch::Fast : PathSearch::Optimal;
    const int side = 128;
    DenseTown(graph, side, 21);
    GridCell from{0, side / 2}, hut{side / 2, side / 2};
    while (graph.IsWalkable(from)) ++from.y;  // the first free cell of the edge
    while (!graph.IsWalkable(from)) ++from.y;
    while (graph.IsWalkable(hut)) ++hut.x;
    std::vector<Vector2> path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            graph.FindPath(graph.CellCenter(from), graph.CellCenter(hut), path, nullptr, mode));
    }
    state.counters["expanded"] = graph.LastSearchExpanded();
    state.counters["length"] = WorldLength(path);
}
BENCHMARK(BM_EdgeToHut)->ArgNames({"fast"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of a wave: every zombie walks and re-aims at its target each frame, the
// way a seeking zombie does; one that arrives starts over from the ring.
void BM_AgentsFrame(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    std::mt19937 rng(11);
    std::vector<Vector2> buildings = BuildTown(graph, rng);
    std::vector<NavAgent*> agents;
    std::vector<Vector2> targets;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("zombie");
        o.transform.SetPosition(OnRing(rng, 20.0f));
        auto& a = o.AddComponent<NavAgent>();
        a.maxSpeed = 1.0f;
        targets.push_back(buildings[rng() % buildings.size()]);
        a.SetDestination(targets.back());
        agents.push_back(&a);
    }
    float t = 0.0f;
    auto frame = [&] {
        t += 1.0f / 30.0f;
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            if (a.ReachedEndOfPath()) {
                a.Teleport(OnRing(rng, 20.0f));
                targets[i] = buildings[rng() % buildings.size()];
            }
            // A target that sways a little, as a walking farmer would.
            a.SetDestination(targets[i] +
                             Vector2{0.05f * std::sin(t + i), 0.05f * std::cos(t + i)});
        }
        world.Step(1.0 / 30.0);
    };
    for (int i = 0; i < 300; ++i) frame();  // warm
    long alloc0 = dusk::test::AllocationCounter::Count();
    for (auto _ : state) frame();
    auto n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / n;
    state.counters["ns/agent"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// The worst frame: a wall falls or rises, and every agent searches again.
void BM_GridChangeReplan(benchmark::State& state) {
    World world;
    GridGraph& graph = world.AddService<GridGraph>();
    std::mt19937 rng(13);
    std::vector<Vector2> buildings = BuildTown(graph, rng);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.CreateObject("zombie");
        o.transform.SetPosition(OnRing(rng, 20.0f));
        auto& a = o.AddComponent<NavAgent>();
        a.canMove = false;  // stay on the ring, so every search is a long one
        a.SetDestination(buildings[rng() % buildings.size()]);
    }
    GridCell wall = graph.CellAt({2 * kSpot, -9 * kSpot});
    bool blocked = false;
    for (auto _ : state) {
        blocked = !blocked;
        if (blocked) {
            graph.Block(wall);
        } else {
            graph.Unblock(wall);
        }
        world.Step(1.0 / 30.0);
    }
}
BENCHMARK(BM_GridChangeReplan)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
