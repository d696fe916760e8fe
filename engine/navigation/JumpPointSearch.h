#pragma once
// Jump point search on an 8-connected grid where a diagonal step needs both
// cells beside it free (no corner cutting). Works on a walkability array with
// a blocked border one cell wide, so neighbours need no bounds checks, and on
// the same cells as bits, so straight scans look at 64 cells per step. The
// buffers grow to the grid once and are reused: a warm search allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/navigation/GridBits.h"

namespace dusk {

class JumpPointSearch {
public:
    /// Makes room for a padded grid of `stride` × `rows` cells.
    void Resize(int stride, int rows);

    /// Searches from `start` to `goal` (indices into the padded grid `walk`, nonzero =
    /// walkable; `bits` holds the same cells). On success `out` holds the jump points,
    /// start first, goal last; consecutive points lie on one straight or diagonal
    /// line. False when the goal cannot be reached; `out` is then empty. A `weight`
    /// above 1 scales the heuristic: the path may be up to `weight` times the optimum.
    bool Run(const std::uint8_t* walk, const GridBits& bits, int start, int goal,
             std::vector<int>& out, float weight = 1.0f);

    /// Nodes taken off the open list by the last search (for benchmarks).
    int Expanded() const { return _expanded; }

private:
    struct Open {
        float f;
        float g;
        int node;
    };

    int JumpHorizontal(int x, int y, int dx) const;
    int JumpVertical(int x, int y, int dy) const;
    int Jump(int x, int y, int dx, int dy) const;
    void Consider(int from, int to, float g);
    float Heuristic(int node) const;
    void Offer(Open o);
    void Push(Open o);
    Open Pop();

    const std::uint8_t* _walk = nullptr;
    const GridBits* _bits = nullptr;
    int _stride = 0;
    int _goal = -1;
    int _goalX = 0, _goalY = 0;
    float _weight = 1.0f;
    int _expanded = 0;
    std::uint32_t _search = 0;
    std::vector<float> _g;
    std::vector<int> _parent;
    std::vector<std::uint32_t> _seen;    // == _search: _g and _parent are this search's
    std::vector<std::uint32_t> _closed;  // == _search: expanded in this search
    std::vector<Open> _heap;
    Open _next{};  // the next entry to expand, held outside the heap
    bool _hasNext = false;
};

}  // namespace dusk
