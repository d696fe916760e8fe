#pragma once
// The walkable grid over the map, one per World (a WorldService the scene adds
// and configures). Cells are blocked and freed at run time by NavObstacle
// components (counted, so overlapping obstacles free a cell only when the last
// one goes); Version() changes whenever walkability changes, which is how agents
// know to search again. Paths: jump point search with 8 neighbours and no corner
// cutting, straightened by line of sight; an unreachable or blocked destination
// gives the path to the reachable point closest to it.
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/WorldService.h"
#include "engine/navigation/GridBits.h"
#include "engine/navigation/JumpPointSearch.h"

namespace dusk {

class World;

/// A node of the grid; (0, 0) is the lower-left one.
struct GridCell {
    int x = 0;
    int y = 0;
    bool operator==(const GridCell&) const = default;
};

/// How hard a path search tries. Optimal finds a shortest grid path; Fast accepts
/// paths a little longer (a few per cent on average on town maps, never more than
/// GridGraph::kFastBound times the optimum) for searches several times quicker.
enum class PathSearch : std::uint8_t { Optimal, Fast };

class GridGraph final : public WorldService {
public:
    /// The world's graph, or nullptr when the scene has none.
    static GridGraph* Of(World& world);
    /// The most a Fast grid path may cost, as a multiple of the optimal one.
    static constexpr float kFastBound = 1.4f;

    /// Covers width × height nodes of nodeSize world units with the lower-left corner
    /// of node (0, 0) at `origin`; every cell walkable. Obstacles stamp themselves again.
    void Configure(Vector2 origin, int width, int height, float nodeSize);
    /// The same with the grid centred on `center`.
    void ConfigureCentered(Vector2 center, int width, int height, float nodeSize);
    bool IsConfigured() const { return _width > 0; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    float NodeSize() const { return _nodeSize; }
    Vector2 Origin() const { return _origin; }

    /// The cell containing a world point; may lie outside the grid.
    GridCell CellAt(Vector2 point) const;
    /// The grid cell nearest to a world point.
    GridCell ClampedCellAt(Vector2 point) const;
    bool Contains(GridCell cell) const;
    Vector2 CellCenter(GridCell cell) const;
    /// Outside the grid nothing is walkable.
    bool IsWalkable(GridCell cell) const;
    bool IsWalkableAt(Vector2 point) const { return IsWalkable(CellAt(point)); }

    /// Adds one block to a cell (cells outside the grid are ignored).
    void Block(GridCell cell);
    /// Removes one block; the cell is walkable again when no block is left.
    void Unblock(GridCell cell);
    /// Changes whenever any cell's walkability changes, and at Configure.
    std::uint32_t Version() const { return _version; }
    /// Changes at Configure only (obstacles stamp again when it does).
    std::uint32_t Epoch() const { return _epoch; }

    /// A world path from `from` to `to` written to `out` (first point `from`). When
    /// `to` is blocked, off the grid or cut off, the path ends at the point of the
    /// reachable cell nearest to it and `complete` is set false. A start inside a
    /// blocked cell first heads for the nearest walkable one. Returns false (and
    /// leaves `out` empty) only when no cell is walkable. Without a configured grid
    /// the path is the straight line.
    bool FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out, bool* complete = nullptr,
                  PathSearch mode = PathSearch::Optimal);
    /// The grid path between two walkable cells as jump points, start first; false
    /// when they are not connected.
    bool FindCellPath(GridCell start, GridCell goal, std::vector<GridCell>& out,
                      PathSearch mode = PathSearch::Optimal);
    /// `point` itself when walkable; otherwise the nearest point of the nearest
    /// walkable cell. `point` unchanged when nothing is walkable or no grid is set.
    Vector2 NearestWalkable(Vector2 point);
    /// Whether a straight walk from a to b crosses only walkable cells without
    /// cutting a corner.
    bool LineOfSight(Vector2 a, Vector2 b) const;
    /// Nodes the last search expanded (for benchmarks).
    int LastSearchExpanded() const { return _search.Expanded(); }

private:
    int Index(GridCell c) const { return (c.y + 1) * _stride + (c.x + 1); }
    GridCell CellOf(int index) const { return {index % _stride - 1, index / _stride - 1}; }
    static float Weight(PathSearch mode);
    void EnsureRegions();
    /// The cell nearest to `point` whose region is `region` (any walkable one for -1);
    /// ties go to the cell nearer `tieBreak`. -1 when there is none.
    int NearestCell(Vector2 point, int region, Vector2 tieBreak);
    Vector2 ClosestPointIn(GridCell cell, Vector2 point) const;

    Vector2 _origin{};
    float _nodeSize = 1.0f;
    int _width = 0, _height = 0, _stride = 0;
    std::vector<std::uint8_t> _walk;     // padded by one blocked cell on every side
    GridBits _bits;                      // _walk again, as bits for the search
    std::vector<std::uint16_t> _blocks;  // padded like _walk
    std::vector<int> _region;            // connected area per cell, 0 = blocked
    std::vector<int> _floodQueue;
    std::uint32_t _regionVersion = 0;
    bool _regionsValid = false;
    std::uint32_t _version = 1;
    std::uint32_t _epoch = 1;
    JumpPointSearch _search;
    std::vector<int> _jumpPoints;
    std::vector<Vector2> _raw;
};

}  // namespace dusk
