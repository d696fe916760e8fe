/*
 * A grid of walkable and blocked cells over world space that answers path, nearest-cell and
 * line-of-sight queries. Block and Unblock keep the byte map and the bit lines in step and mark
 * the regions stale. FindPath brings regions and stop bits up to date, uses the regions to pick a
 * goal it can reach, lets the jump point search find the corners, and straightens the result with
 * LineOfSight.
 */
#include "engine/navigation/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dusk {

GridGraph* GridGraph::Of(World& world) {
    return world.GetService<GridGraph>();
}

float GridGraph::Weight(PathSearch mode) {
    return mode == PathSearch::Fast ? kFastBound : 1.0f;
}

void GridGraph::Configure(Vector2 origin, int width, int height, float nodeSize) {
    // Written as !(nodeSize > 0) so that NaN is refused too. A refused call leaves the previous
    // grid untouched.
    if (width <= 0 || height <= 0 || !(nodeSize > 0.0f) || width > 4096 || height > 4096) {
        Log::Error("Navigation", "grid {}x{} of node size {} refused", width, height, nodeSize);
        return;
    }
    _origin = origin;
    _width = width;
    _height = height;
    _nodeSize = nodeSize;
    // One blocked border cell on each side: a 10 by 6 grid gets a stride of 12 and 96 entries.
    // Everything starts at 0 and only the inner cells are opened below.
    _stride = width + 2;
    size_t cells = static_cast<size_t>(_stride) * static_cast<size_t>(height + 2);
    _walk.assign(cells, 0);
    _blocks.assign(cells, 0);
    _bits.Resize(_stride, height + 2);
    for (int y = 0; y < height; ++y) {
        std::fill_n(_walk.begin() + Index({0, y}), width, std::uint8_t{1});
        for (int x = 0; x < width; ++x) _bits.Set(x + 1, y + 1, true);
    }
    _region.assign(cells, 0);
    _floodQueue.clear();
    // A flood queues each cell at most once, so the queue does not have to grow later.
    _floodQueue.reserve(cells);
    _search.Resize(_stride, height + 2);
    _regionsValid = false;
    ++_version;
    // Block and Unblock raise the version but not the epoch, which tells a new layout from a
    // changed cell.
    ++_epoch;
}

void GridGraph::ConfigureCentered(Vector2 center, int width, int height, float nodeSize) {
    // A 10 by 6 grid of node size 2 centred on (0, 0) gets its origin at (-10, -6).
    Configure(center - Vector2{width * nodeSize * 0.5f, height * nodeSize * 0.5f}, width, height,
              nodeSize);
}

GridCell GridGraph::CellAt(Vector2 point) const {
    // Floor rather than a plain cast: -0.2 must give cell -1, outside the grid, where truncation
    // would give cell 0.
    return {static_cast<int>(std::floor((point.x - _origin.x) / _nodeSize)),
            static_cast<int>(std::floor((point.y - _origin.y) / _nodeSize))};
}

GridCell GridGraph::ClampedCellAt(Vector2 point) const {
    GridCell c = CellAt(point);
    // The inner max keeps the upper bound from falling below the lower one when the grid has no
    // cells, which std::clamp does not allow.
    return {std::clamp(c.x, 0, std::max(_width - 1, 0)),
            std::clamp(c.y, 0, std::max(_height - 1, 0))};
}

bool GridGraph::Contains(GridCell c) const {
    return c.x >= 0 && c.y >= 0 && c.x < _width && c.y < _height;
}

Vector2 GridGraph::CellCenter(GridCell c) const {
    return {_origin.x + (c.x + 0.5f) * _nodeSize, _origin.y + (c.y + 0.5f) * _nodeSize};
}

bool GridGraph::IsWalkable(GridCell c) const {
    return Contains(c) && _walk[Index(c)];
}

void GridGraph::Block(GridCell c) {
    if (!Contains(c)) return;
    int i = Index(c);
    // Blocks are counted, so overlapping obstacles can share a cell: after two Blocks and one
    // Unblock the count is 1 and the cell stays closed. Only the first Block changes walkability
    // and makes derived data stale.
    if (_blocks[i]++ == 0) {
        _walk[i] = 0;
        _bits.Set(c.x + 1, c.y + 1, false);
        _regionsValid = false;
        ++_version;
    }
}

void GridGraph::Unblock(GridCell c) {
    if (!Contains(c)) return;
    int i = Index(c);
    // An Unblock without a matching Block must not take the count below zero.
    if (_blocks[i] == 0) return;
    if (--_blocks[i] == 0) {
        _walk[i] = 1;
        _bits.Set(c.x + 1, c.y + 1, true);
        _regionsValid = false;
        ++_version;
    }
}

// With no corner cutting a diagonal step joins cells that are already joined
// through a side, so 4-connected regions are exactly the reachable sets.
void GridGraph::EnsureRegions() {
    if (_regionsValid) return;
    std::fill(_region.begin(), _region.end(), 0);
    // Region 0 means blocked or not yet visited, so the numbers given out start at 1.
    int next = 0;
    const int steps[4] = {1, -1, _stride, -_stride};
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            int seed = Index({x, y});
            if (!_walk[seed] || _region[seed]) continue;
            _region[seed] = ++next;
            _floodQueue.clear();
            _floodQueue.push_back(seed);
            // Cells are labelled when queued, not when visited, so none enters twice. The loop
            // goes by index because the queue grows while it is read.
            for (size_t head = 0; head < _floodQueue.size(); ++head) {
                int i = _floodQueue[head];
                // The blocked border stops sideways steps from running on into the next row and
                // vertical ones from leaving the array.
                for (int s : steps)
                    if (_walk[i + s] && !_region[i + s]) {
                        _region[i + s] = next;
                        _floodQueue.push_back(i + s);
                    }
            }
        }
    _regionsValid = true;
}

// Searches square rings outward from the clamped cell and returns the index of the fitting cell
// whose centre is nearest to the unclamped point, or -1 when none fits. A negative region accepts
// any walkable cell; a real region number needs EnsureRegions to have run first.
int GridGraph::NearestCell(Vector2 point, int region, Vector2 tieBreak) {
    GridCell c = ClampedCellAt(point);
    auto fits = [&](int i) { return region < 0 ? _walk[i] != 0 : _region[i] == region; };
    if (fits(Index(c))) return Index(c);
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    const int maxRing = std::max(_width, _height);
    for (int r = 1; r <= maxRing; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            int y = c.y + dy;
            if (y < 0 || y >= _height) continue;
            // Whole rows at the top and bottom of the ring, two cells elsewhere.
            int dxStep = (dy == -r || dy == r) ? 1 : 2 * r;
            for (int dx = -r; dx <= r; dx += dxStep) {
                GridCell n{c.x + dx, y};
                if (n.x < 0 || n.x >= _width) continue;
                int i = Index(n);
                if (!fits(i)) continue;
                Vector2 center = CellCenter(n);
                float d = (center - point).SqrMagnitude();
                // Among equally near cells, the one on the side of `tieBreak`.
                float tie = _nodeSize * _nodeSize * 1e-4f;
                // The first candidate always passes the first test, as bestDist starts at the
                // largest float, so CellOf is not called with -1.
                if (d < bestDist - tie ||
                    (d <= bestDist + tie &&
                     (center - tieBreak).SqrMagnitude() <
                         (CellCenter(CellOf(best)) - tieBreak).SqrMagnitude())) {
                    // A cell that wins a tie may be a hair farther away. Keeping the smaller
                    // distance stops the tolerance from creeping outward over several ties.
                    bestDist = std::min(d, bestDist);
                    best = i;
                }
            }
        }
        // No cell of the next ring lies nearer than r + 0.5 nodes from this cell's point.
        float bound = (static_cast<float>(r) + 0.5f) * _nodeSize;
        // With node size 2, ring 1 has a bound of 3: a best distance of 2 ends the search, while
        // 3.2 goes on to ring 2, which may hold something nearer.
        if (best >= 0 && bestDist <= bound * bound) break;
    }
    return best;
}

Vector2 GridGraph::ClosestPointIn(GridCell cell, Vector2 point) const {
    // Kept a hair inside, so the point still maps to this cell.
    float inset = _nodeSize * 1e-3f;
    Vector2 lo{_origin.x + cell.x * _nodeSize + inset, _origin.y + cell.y * _nodeSize + inset};
    Vector2 hi{lo.x + _nodeSize - 2 * inset, lo.y + _nodeSize - 2 * inset};
    // With origin 0 and node size 1, cell 3 spans 3.001 to 3.999, so a coordinate of 5.2 becomes
    // 3.999.
    return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y)};
}

Vector2 GridGraph::NearestWalkable(Vector2 point) {
    if (!IsConfigured()) return point;
    GridCell c = CellAt(point);
    if (IsWalkable(c)) return point;
    // Any walkable cell will do, so the regions need not be current here.
    int i = NearestCell(point, -1, point);
    return i < 0 ? point : ClosestPointIn(CellOf(i), point);
}

bool GridGraph::FindCellPath(GridCell start, GridCell goal, std::vector<GridCell>& out,
                             PathSearch mode) {
    out.clear();
    if (!IsWalkable(start) || !IsWalkable(goal)) return false;
    // Block and Unblock only mark lines as changed; the stop bits must be recomputed before the
    // search reads them.
    _bits.Refresh();
    // Regions are not consulted, so it is the search that reports a walkable goal that is cut off.
    // The output is then left empty.
    if (!_search.Run(_walk.data(), _bits, Index(start), Index(goal), _jumpPoints, Weight(mode)))
        return false;
    for (int i : _jumpPoints) out.push_back(CellOf(i));
    return true;
}

bool GridGraph::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out, bool* complete,
                         PathSearch mode) {
    out.clear();
    if (complete) *complete = true;
    if (!IsConfigured()) {
        // Without a grid nothing is in the way, so the path is the straight line.
        out.push_back(from);
        out.push_back(to);
        return true;
    }
    EnsureRegions();
    int start = Index(CellAt(from));
    // Contains is tested before the index is used, since a point outside the grid has no valid
    // one.
    if (!Contains(CellAt(from)) || !_walk[start]) start = NearestCell(from, -1, from);
    if (start < 0) return false;
    int region = _region[start];
    // A blocked target has region 0, which never equals the region of a walkable start, so one
    // comparison covers both blocked and cut-off targets.
    bool reached = Contains(CellAt(to)) && _region[Index(CellAt(to))] == region;
    // The start cell itself fits, so this search always finds a goal. Ties go to the cell nearer
    // to where the path begins.
    int goal = reached ? Index(CellAt(to)) : NearestCell(to, region, from);
    Vector2 end = reached ? to : ClosestPointIn(CellOf(goal), to);
    if (complete) *complete = reached;

    _raw.clear();
    _raw.push_back(from);
    if (start != goal) {
        // Same region, so the search cannot fail.
        _bits.Refresh();
        _search.Run(_walk.data(), _bits, start, goal, _jumpPoints, Weight(mode));
        for (int i : _jumpPoints) _raw.push_back(CellCenter(CellOf(i)));
    } else {
        // Straightening drops this centre when the end is visible from the start point, and keeps
        // it when that point lies in a blocked cell, where LineOfSight fails.
        _raw.push_back(CellCenter(CellOf(start)));
    }
    _raw.push_back(end);

    // Straighten: keep a corner only where the line past it is blocked.
    out.push_back(_raw.front());
    // The anchor is the last corner kept. With four points where the first sees the third but not
    // the fourth, the second is dropped, and the third is kept and becomes the anchor.
    size_t anchor = 0;
    for (size_t i = 1; i + 1 < _raw.size(); ++i) {
        if (LineOfSight(_raw[anchor], _raw[i + 1])) continue;
        out.push_back(_raw[i]);
        anchor = i;
    }
    out.push_back(_raw.back());
    return true;
}

// Visits the cells the segment crosses in order, measured in nodes, and fails at the first blocked
// one. Both end cells count.
bool GridGraph::LineOfSight(Vector2 a, Vector2 b) const {
    if (!IsConfigured()) return true;
    float ax = (a.x - _origin.x) / _nodeSize, ay = (a.y - _origin.y) / _nodeSize;
    float bx = (b.x - _origin.x) / _nodeSize, by = (b.y - _origin.y) / _nodeSize;
    GridCell c{static_cast<int>(std::floor(ax)), static_cast<int>(std::floor(ay))};
    const GridCell last{static_cast<int>(std::floor(bx)), static_cast<int>(std::floor(by))};
    if (!IsWalkable(c)) return false;
    float dx = bx - ax, dy = by - ay;
    int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Ray parameter at the next vertical / horizontal cell border, and per cell.
    float tMaxX = sx > 0 ? (c.x + 1 - ax) / dx : (sx < 0 ? (c.x - ax) / dx : kInf);
    float tMaxY = sy > 0 ? (c.y + 1 - ay) / dy : (sy < 0 ? (c.y - ay) / dy : kInf);
    // From x = 0.5 to 2.5 the borders at 1 and 2 are met at 0.25 and 0.75, so the step is 0.5. An
    // axis without movement gets infinity, as it meets no border.
    float tDeltaX = sx ? std::fabs(1.0f / dx) : kInf, tDeltaY = sy ? std::fabs(1.0f / dy) : kInf;
    constexpr float kCorner = 1e-5f;
    // Step counts per axis come from the end cells, so rounding cannot overshoot.
    int nx = std::abs(last.x - c.x), ny = std::abs(last.y - c.y);
    while (nx > 0 || ny > 0) {
        // From (0.5, 0.5) to (1.5, 1.5) both borders are met at 0.5, so cells (1, 0) and (0, 1)
        // are tested as well. The tolerance absorbs rounding in the two parameters.
        if (nx > 0 && ny > 0 && std::fabs(tMaxX - tMaxY) < kCorner) {
            // Through a corner exactly: both cells beside it must be free.
            if (!IsWalkable({c.x + sx, c.y}) || !IsWalkable({c.x, c.y + sy})) return false;
            c.x += sx;
            c.y += sy;
            --nx;
            --ny;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (ny == 0 || (nx > 0 && tMaxX < tMaxY)) {
            // Once the y steps are used up only x may advance, whatever the parameters say, so the
            // walk ends in the target cell.
            c.x += sx;
            --nx;
            tMaxX += tDeltaX;
        } else {
            c.y += sy;
            --ny;
            tMaxY += tDeltaY;
        }
        if (!IsWalkable(c)) return false;
    }
    return true;
}

}  // namespace dusk
