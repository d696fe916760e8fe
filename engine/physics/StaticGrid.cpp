#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace dusk {
namespace {

// A static's bounds cover about this many cells across: fewer cells mean more
// shapes per cell to test, more cells mean more entries to keep and build.
constexpr float kCellsAcrossAShape = 5.0f;
constexpr long kMaxCells = 128 * 128;

}  // namespace

void StaticGrid::Clear() {
    _shapes.clear();
}

void StaticGrid::Add(const Entry& entry, bool isTrigger) {
    _shapes.push_back(Filed{entry, isTrigger});
}

void StaticGrid::Build(float margin) {
    _width = _height = 0;
    _entries.clear();
    if (_shapes.empty()) return;
    _margin = margin;
    Vector2 lower = _shapes[0].entry.center, upper = lower;
    float extentSum = 0.0f, farthest = 0.0f;
    for (const Filed& f : _shapes) {
        const Entry& e = f.entry;
        lower = {std::min(lower.x, e.center.x - e.halfExtents.x),
                 std::min(lower.y, e.center.y - e.halfExtents.y)};
        upper = {std::max(upper.x, e.center.x + e.halfExtents.x),
                 std::max(upper.y, e.center.y + e.halfExtents.y)};
        extentSum += 2.0f * std::max(e.halfExtents.x, e.halfExtents.y);
        farthest = std::max({farthest, std::fabs(e.center.x), std::fabs(e.center.y)});
    }
    // Filed a little wider than the margin, so rounding never loses a touching pair.
    const float pad = margin + 1e-3f + 1e-6f * farthest;
    lower = lower - Vector2{pad, pad};
    upper = upper + Vector2{pad, pad};
    Vector2 extent = upper - lower;
    float mean = extentSum / static_cast<float>(_shapes.size()) + 2.0f * pad;
    _cell = std::max({mean / kCellsAcrossAShape, 1e-3f,
                      std::sqrt(extent.x * extent.y / static_cast<float>(kMaxCells))});
    // Few huge shapes would otherwise file themselves into every cell.
    const long maxEntries = std::max<long>(64 * static_cast<long>(_shapes.size()), 4096);
    for (;;) {
        _width = std::max(1, static_cast<int>(std::ceil(extent.x / _cell)));
        _height = std::max(1, static_cast<int>(std::ceil(extent.y / _cell)));
        long entries = 0;
        for (const Filed& f : _shapes) {
            long across = static_cast<long>(2.0f * (f.entry.halfExtents.x + pad) / _cell) + 2;
            long up = static_cast<long>(2.0f * (f.entry.halfExtents.y + pad) / _cell) + 2;
            entries += std::min<long>(across, _width) * std::min<long>(up, _height);
        }
        if (entries <= maxEntries && static_cast<long>(_width) * _height <= kMaxCells) break;
        _cell *= 1.5f;
    }
    _origin = lower;
    _inverseCell = 1.0f / _cell;
    _lastX = static_cast<float>(_width - 1);
    _lastY = static_cast<float>(_height - 1);

    // Counting sort into cells: per cell its triggers, then the other shapes.
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    _cursor.assign(2 * cells, 0);
    auto eachCell = [&](const Entry& e, auto&& visit) {
        int x0 = CellX(e.center.x - e.halfExtents.x - pad);
        int x1 = CellX(e.center.x + e.halfExtents.x + pad);
        int y0 = CellY(e.center.y - e.halfExtents.y - pad);
        int y1 = CellY(e.center.y + e.halfExtents.y + pad);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(y) * _width + x);
    };
    for (const Filed& f : _shapes)
        eachCell(f.entry, [&](size_t i) { ++_cursor[2 * i + (f.isTrigger ? 0 : 1)]; });
    _cellStart.resize(cells + 1);
    _cellSolid.resize(cells);
    _cellStart[0] = 0;
    for (size_t i = 0; i < cells; ++i) {
        _cellSolid[i] = _cellStart[i] + _cursor[2 * i];
        _cellStart[i + 1] = _cellSolid[i] + _cursor[2 * i + 1];
        _cursor[2 * i] = _cellStart[i];
        _cursor[2 * i + 1] = _cellSolid[i];
    }
    _entries.resize(static_cast<size_t>(_cellStart[cells]));
    _shapeOf.resize(_entries.size());
    for (size_t s = 0; s < _shapes.size(); ++s) {
        const Filed& f = _shapes[s];
        eachCell(f.entry, [&](size_t i) {
            int at = _cursor[2 * i + (f.isTrigger ? 0 : 1)]++;
            _entries[at] = f.entry;
            _shapeOf[at] = static_cast<int>(s);
        });
    }
    FindClearances(pad);
    const size_t n = _entries.size();
    _x.resize(n);
    _y.resize(n);
    _radius.resize(n);
    _layerBit.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _x[i] = _entries[i].center.x;
        _y[i] = _entries[i].center.y;
        _radius[i] = _entries[i].radius;
        _layerBit[i] = _entries[i].layerBit;
    }
}

void StaticGrid::FindClearances(float pad) {
    // A shape filed in no neighbour of a cell lies a cell or more beyond it; one
    // filed in a neighbour but not in the cell is measured. Shapes are measured
    // as reached by a box of the margin (their bounds grown by it; circles as circles).
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    _clearance.assign(cells, _cell);
    _stamp.assign(_shapes.size(), -1);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(_width) + x;
            const int stamp = static_cast<int>(i);
            for (int e = _cellStart[i]; e < _cellStart[i + 1]; ++e) _stamp[_shapeOf[e]] = stamp;
            const Vector2 lo{_origin.x + _cell * static_cast<float>(x),
                             _origin.y + _cell * static_cast<float>(y)};
            const Vector2 hi{lo.x + _cell, lo.y + _cell};
            float clear = _cell;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, _height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, _width - 1); ++nx) {
                    const size_t n = static_cast<size_t>(ny) * static_cast<size_t>(_width) + nx;
                    for (int e = _cellStart[n]; e < _cellStart[n + 1]; ++e) {
                        if (_stamp[_shapeOf[e]] == stamp) continue;
                        _stamp[_shapeOf[e]] = stamp;
                        const Entry& entry = _entries[e];
                        // The nearest point of the cell to the shape's centre.
                        const Vector2 near{std::clamp(entry.center.x, lo.x, hi.x),
                                           std::clamp(entry.center.y, lo.y, hi.y)};
                        const Vector2 d = entry.center - near;
                        float gap;
                        if (entry.radius >= 0.0f) {
                            gap = d.Magnitude() - entry.radius - _margin;
                        } else {
                            gap = std::max(std::fabs(d.x) - entry.halfExtents.x,
                                           std::fabs(d.y) - entry.halfExtents.y) -
                                  _margin;
                        }
                        clear = std::min(clear, gap);
                    }
                }
            // Less the filing pad beyond the margin, against rounding.
            _clearance[i] = std::max(clear - (pad - _margin), 0.0f);
        }
}

void StaticGrid::Shrunk(Vector2 lower, Vector2 upper, Vector2& lo, Vector2& hi) const {
    // Every shape is filed `margin` wider, so the box may shrink by as much.
    lo = lower + Vector2{_margin, _margin};
    hi = upper - Vector2{_margin, _margin};
    // Grown to hold the centre, which sets a box shrunk past itself to just that.
    // No branch: for a walker about as wide as the margin it is a coin toss.
    const Vector2 mid = (lower + upper) * 0.5f;
    lo = {std::min(lo.x, mid.x), std::min(lo.y, mid.y)};
    hi = {std::max(hi.x, mid.x), std::max(hi.y, mid.y)};
}

StaticGrid::CellRange StaticGrid::Cells(Vector2 lower, Vector2 upper, float& room) const {
    if (_width == 0) {
        room = 1e30f;
        return {};
    }
    Vector2 lo, hi;
    Shrunk(lower, upper, lo, hi);
    CellRange cells = CellsOf(lo, hi);
    room = Room(lo, hi, cells);
    return cells;
}

float StaticGrid::Room(Vector2 lo, Vector2 hi, const CellRange& cells) const {
    constexpr float kFar = 1e30f;
    const float left = _origin.x, bottom = _origin.y;
    const float right = left + _cell * static_cast<float>(_width);
    const float top = bottom + _cell * static_cast<float>(_height);
    if (cells.Empty()) {
        // Off the grid: no shape is met before the box reaches it.
        float gap = std::max({left - hi.x, lo.x - right, bottom - hi.y, lo.y - top});
        return gap > 0.0f ? gap : 0.0f;
    }
    // Border cells reach out without end, so only inner cell edges count.
    float room = kFar;
    if (cells.x0 > 0) room = std::min(room, lo.x - (left + _cell * static_cast<float>(cells.x0)));
    if (cells.x1 < _width - 1)
        room = std::min(room, left + _cell * static_cast<float>(cells.x1 + 1) - hi.x);
    if (cells.y0 > 0) room = std::min(room, lo.y - (bottom + _cell * static_cast<float>(cells.y0)));
    if (cells.y1 < _height - 1)
        room = std::min(room, bottom + _cell * static_cast<float>(cells.y1 + 1) - hi.y);
    return std::max(room, 0.0f);
}

StaticGrid::CellRange StaticGrid::Cells(Vector2 lower, Vector2 upper) const {
    if (_width == 0) return {};
    Vector2 lo, hi;
    Shrunk(lower, upper, lo, hi);
    return CellsOf(lo, hi);
}

StaticGrid::CellRange StaticGrid::CellsOf(Vector2 lo, Vector2 hi) const {
    CellRange r;
    // Written so that a NaN box misses.
    if (!(hi.x >= _origin.x && hi.y >= _origin.y &&
          lo.x <= _origin.x + _cell * static_cast<float>(_width) &&
          lo.y <= _origin.y + _cell * static_cast<float>(_height)))
        return r;
    r.x0 = CellX(lo.x);
    r.x1 = CellX(hi.x);
    r.y0 = CellY(lo.y);
    r.y1 = CellY(hi.y);
    return r;
}

}  // namespace dusk
