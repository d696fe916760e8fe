#pragma once
// A uniform grid over the static shapes of a PhysicsWorld, so that a moving
// shape tests only the few statics near it. Built in one pass from every static
// shape's bounds and kept until one of them changes (statics seldom move). Each
// cell lists its triggers first, so a shape that is no trigger reads only those.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace dusk {

class Collider2D;

class StaticGrid {
public:
    /// A static shape as filed: its bounds, and its radius when it is a circle.
    struct Entry {
        Vector2 center{};            ///< of the bounds (the circle's centre)
        Vector2 halfExtents{};       ///< of the bounds
        float radius = -1.0f;        ///< circle radius; negative for a box (needs the exact test)
        std::uint32_t layerBit = 1;  ///< 1 << the shape's layer
        Collider2D* collider = nullptr;
    };
    /// The cells a search box covers, inclusive; empty when it misses the grid.
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool Empty() const { return x1 < x0 || y1 < y0; }
    };

    /// Forgets every shape (the cells stay allocated for the next build).
    void Clear();
    /// Files a shape for the next Build.
    void Add(const Entry& entry, bool isTrigger);
    /// Lays the shapes added since Clear into cells. A search box reaching up to
    /// `margin` beyond its centre (a typical moving shape) then reads one cell.
    void Build(float margin);

    /// The cells to read for shapes whose bounds may touch the box [lower, upper].
    CellRange Cells(Vector2 lower, Vector2 upper) const;
    /// Cells(lower, upper), and in `room` how far the box may move before they would
    /// name other cells or shapes (infinite when the grid is empty).
    CellRange Cells(Vector2 lower, Vector2 upper, float& room) const;

    /// What a search reads of a cell's entries, field by field (so that a scan
    /// of them runs several entries per instruction): index i of each array is
    /// entry `first + i` of Entries().
    struct Fields {
        size_t first = 0, count = 0;
        const float* x = nullptr;       ///< centre
        const float* y = nullptr;       ///< centre
        const float* radius = nullptr;  ///< as in Entry
        const std::uint32_t* layerBit = nullptr;
    };
    /// The entries of one cell: its triggers, then (withSolid) the other shapes.
    Fields Cell(int x, int y, bool withSolid) const {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        size_t first = static_cast<size_t>(_cellStart[i]);
        size_t end = static_cast<size_t>(withSolid ? _cellStart[i + 1] : _cellSolid[i]);
        return {first,
                end - first,
                _x.data() + first,
                _y.data() + first,
                _radius.data() + first,
                _layerBit.data() + first};
    }
    /// Every filed entry, cell by cell.
    const std::vector<Entry>& Entries() const { return _entries; }

    /// Cells(lower, upper, room) for a box no wider than the margin in either
    /// direction, which reads just the cell holding its centre (the walkers' case);
    /// `room` also counts how far the statics of the other cells lie beyond this one.
    bool CellOfCentre(Vector2 centre, int& x, int& y, float& room) const {
        if (_width == 0) return false;
        // Clamped like CellX and CellY; a centre off the grid falls to the general path.
        float fx = (centre.x - _origin.x) * _inverseCell,
              fy = (centre.y - _origin.y) * _inverseCell;
        if (!(fx >= 0.0f && fy >= 0.0f && fx < _lastX + 1.0f && fy < _lastY + 1.0f)) return false;
        x = static_cast<int>(fx);
        y = static_cast<int>(fy);
        // Border cells reach out without end, so only inner cell edges count.
        const float inX = fx - static_cast<float>(x), inY = fy - static_cast<float>(y);
        float r = 1e30f;
        r = x > 0 ? std::min(r, inX) : r;
        r = x < _width - 1 ? std::min(r, 1.0f - inX) : r;
        r = y > 0 ? std::min(r, inY) : r;
        r = y < _height - 1 ? std::min(r, 1.0f - inY) : r;
        // Past the cell's edge, no other static is met before its clearance.
        room = std::max(r * _cell, 0.0f) + _clearance[static_cast<size_t>(y) * _width + x];
        return true;
    }
    /// The reach up to which a box reads one cell.
    float Margin() const { return _margin; }

private:
    /// The box Cells reads for: shrunk by the margin, at least its centre.
    void Shrunk(Vector2 lower, Vector2 upper, Vector2& lo, Vector2& hi) const;
    CellRange CellsOf(Vector2 lo, Vector2 hi) const;
    float Room(Vector2 lo, Vector2 hi, const CellRange& cells) const;
    /// Per cell, how far a box of the margin may go past its edges before it
    /// could meet a static not filed in it (at most a cell).
    void FindClearances(float pad);

    struct Filed {
        Entry entry;
        bool isTrigger;
    };
    // Clamped before the cast, so truncation floors and nothing overflows; in this
    // order of min and max a NaN comes out as cell 0.
    int CellX(float x) const {
        return static_cast<int>(std::max(0.0f, std::min((x - _origin.x) * _inverseCell, _lastX)));
    }
    int CellY(float y) const {
        return static_cast<int>(std::max(0.0f, std::min((y - _origin.y) * _inverseCell, _lastY)));
    }

    std::vector<Filed> _shapes;
    std::vector<Entry> _entries;    // cell by cell
    std::vector<int> _shapeOf;      // beside _entries: the index in _shapes
    std::vector<float> _clearance;  // per cell
    std::vector<int> _stamp;        // scratch of FindClearances, per shape
    // The fields of _entries a search reads, each in an array of its own.
    std::vector<float> _x, _y, _radius;
    std::vector<std::uint32_t> _layerBit;
    std::vector<int> _cellStart;  // width × height + 1
    std::vector<int> _cellSolid;  // first entry of a cell that is no trigger
    std::vector<int> _cursor;     // scratch of Build
    Vector2 _origin{};
    float _cell = 1.0f, _inverseCell = 1.0f;
    float _margin = 0.0f;
    float _lastX = 0.0f, _lastY = 0.0f;  // the last cell's index, as float
    int _width = 0, _height = 0;
};

}  // namespace dusk
