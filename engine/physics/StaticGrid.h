#pragma once
// A uniform grid over the static shapes of a PhysicsWorld, so that a moving
// shape tests only the few statics near it. Built in one pass from every static
// shape's bounds and kept until one of them changes (statics seldom move). Each
// cell lists its triggers first, so a shape that is no trigger reads only those.
#include <algorithm>
#include <cstdint>
#include <span>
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

    /// The entries of one cell: its triggers, then (withSolid) the other shapes.
    std::span<const Entry> Cell(int x, int y, bool withSolid) const {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        int end = withSolid ? _cellStart[i + 1] : _cellSolid[i];
        return {_entries.data() + _cellStart[i], _entries.data() + end};
    }

private:
    /// The box Cells reads for: shrunk by the margin, at least its centre.
    void Shrunk(Vector2 lower, Vector2 upper, Vector2& lo, Vector2& hi) const;
    CellRange CellsOf(Vector2 lo, Vector2 hi) const;
    float Room(Vector2 lo, Vector2 hi, const CellRange& cells) const;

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
    std::vector<Entry> _entries;  // cell by cell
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
