#include "engine/navigation/JumpPointSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace dusk {
namespace {

constexpr float kSqrt2 = std::numbers::sqrt2_v<float>;

float Octile(int dx, int dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return static_cast<float>(std::max(dx, dy) - std::min(dx, dy)) +
           kSqrt2 * static_cast<float>(std::min(dx, dy));
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Min-heap on f; among equal f the deeper node (larger g) first, which reaches
// the goal sooner on open ground.
bool After(const auto& a, const auto& b) {
    return a.f > b.f || (a.f == b.f && a.g < b.g);
}

}  // namespace

void JumpPointSearch::Resize(int stride, int rows) {
    size_t cells = static_cast<size_t>(stride) * static_cast<size_t>(rows);
    _stride = stride;
    _g.assign(cells, 0.0f);
    _parent.assign(cells, -1);
    _seen.assign(cells, 0);
    _closed.assign(cells, 0);
    _heap.clear();
    _heap.reserve(1024);
    _search = 0;
}

float JumpPointSearch::Heuristic(int node) const {
    return Octile(node % _stride - _goalX, node / _stride - _goalY);
}

void JumpPointSearch::Push(Open o) {
    _heap.push_back(o);
    std::push_heap(_heap.begin(), _heap.end(),
                   [](const Open& a, const Open& b) { return After(a, b); });
}

// The entry that would leave the heap next is kept aside instead and expanded at
// once: a walk towards the goal mostly goes from one such entry to the next, and
// this spares it a push and a pop each time without changing the order.
void JumpPointSearch::Offer(Open o) {
    if (_hasNext && !After(_next, o)) {
        Push(o);
        return;
    }
    if (!_heap.empty() && !After(_heap.front(), o)) {
        Push(o);
        return;
    }
    if (_hasNext) Push(_next);
    _next = o;
    _hasNext = true;
}

JumpPointSearch::Open JumpPointSearch::Pop() {
    if (_hasNext) {
        _hasNext = false;
        return _next;
    }
    std::pop_heap(_heap.begin(), _heap.end(),
                  [](const Open& a, const Open& b) { return After(a, b); });
    Open o = _heap.back();
    _heap.pop_back();
    return o;
}

// A straight walk stops at the first jump point: the goal, or a cell with a
// forced neighbour — a free side cell whose cell behind is blocked, so that only
// this cell leads to it optimally. -1 when the walk hits a wall first. The stop
// bits let each step look at 64 cells.
int JumpPointSearch::JumpHorizontal(int x, int y, int dx) const {
    const GridBits& g = *_bits;
    const bool goalRow = y == _goalY;
    const std::uint8_t* row = _walk + y * _stride;
    for (;; x += 64 * dx) {
        if (dx > 0) {
            std::uint64_t stop = g.StopRight(x, y);
            int k = stop ? __builtin_ctzll(stop) : 64;
            if (goalRow && _goalX >= x && _goalX - x <= std::min(k, 63)) return _goal;
            if (k < 64) return row[x + k] ? y * _stride + x + k : -1;
        } else {
            std::uint64_t stop = g.StopLeft(x, y);
            int k = stop ? __builtin_clzll(stop) : 64;
            if (goalRow && _goalX <= x && x - _goalX <= std::min(k, 63)) return _goal;
            if (k < 64) return row[x - k] ? y * _stride + x - k : -1;
        }
    }
}

int JumpPointSearch::JumpVertical(int x, int y, int dy) const {
    const GridBits& g = *_bits;
    const bool goalColumn = x == _goalX;
    for (;; y += 64 * dy) {
        if (dy > 0) {
            std::uint64_t stop = g.StopUp(x, y);
            int k = stop ? __builtin_ctzll(stop) : 64;
            if (goalColumn && _goalY >= y && _goalY - y <= std::min(k, 63)) return _goal;
            if (k < 64) return _walk[(y + k) * _stride + x] ? (y + k) * _stride + x : -1;
        } else {
            std::uint64_t stop = g.StopDown(x, y);
            int k = stop ? __builtin_clzll(stop) : 64;
            if (goalColumn && _goalY <= y && y - _goalY <= std::min(k, 63)) return _goal;
            if (k < 64) return _walk[(y - k) * _stride + x] ? (y - k) * _stride + x : -1;
        }
    }
}

// A diagonal walk has no forced neighbours when corners may not be cut; it
// stops where one of its two straight walks finds a jump point.
int JumpPointSearch::Jump(int x, int y, int dx, int dy) const {
    if (dy == 0) return JumpHorizontal(x, y, dx);
    if (dx == 0) return JumpVertical(x, y, dy);
    const std::uint8_t* w = _walk;
    const int s = _stride;
    for (;; x += dx, y += dy) {
        int i = y * s + x;
        if (!w[i]) return -1;
        if (i == _goal) return i;
        if (JumpHorizontal(x + dx, y, dx) >= 0 || JumpVertical(x, y + dy, dy) >= 0) return i;
        if (!w[i + dx] || !w[i + dy * s]) return -1;
    }
}

void JumpPointSearch::Consider(int from, int to, float g) {
    if (to < 0 || _closed[to] == _search) return;
    int dx = to % _stride - from % _stride, dy = to / _stride - from / _stride;
    float ng = g + Octile(dx, dy);
    if (_seen[to] == _search && ng >= _g[to]) return;
    _seen[to] = _search;
    _g[to] = ng;
    _parent[to] = from;
    Offer({ng + _weight * Heuristic(to), ng, to});
}

bool JumpPointSearch::Run(const std::uint8_t* walk, const GridBits& bits, int start, int goal,
                          std::vector<int>& out, float weight) {
    out.clear();
    _weight = weight;
    _walk = walk;
    _bits = &bits;
    _goal = goal;
    _goalX = goal % _stride;
    _goalY = goal / _stride;
    _expanded = 0;
    _heap.clear();
    _hasNext = false;
    if (!walk[start] || !walk[goal]) return false;
    if (++_search == 0) {  // the stamps wrapped: start them afresh
        std::fill(_seen.begin(), _seen.end(), 0u);
        std::fill(_closed.begin(), _closed.end(), 0u);
        _search = 1;
    }
    _seen[start] = _search;
    _g[start] = 0.0f;
    _parent[start] = -1;
    Push({_weight * Heuristic(start), 0.0f, start});
    const int s = _stride;
    while (_hasNext || !_heap.empty()) {
        Open o = Pop();
        int n = o.node;
        if (_closed[n] == _search || o.g > _g[n]) continue;  // a stale entry
        _closed[n] = _search;
        ++_expanded;
        if (n == goal) {
            for (int i = goal; i >= 0; i = _parent[i]) out.push_back(i);
            std::reverse(out.begin(), out.end());
            return true;
        }
        float g = _g[n];
        int p = _parent[n];
        const int x = n % s, y = n / s;
        if (p < 0) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    if (dx != 0 && dy != 0 && (!walk[n + dx] || !walk[n + dy * s])) continue;
                    Consider(n, Jump(x + dx, y + dy, dx, dy), g);
                }
            continue;
        }
        const int dx = Sign(x - p % s), dy = Sign(y - p / s);
        if (dx != 0 && dy != 0) {
            bool xFree = walk[n + dx], yFree = walk[n + dy * s];
            if (yFree) Consider(n, Jump(x, y + dy, 0, dy), g);
            if (xFree) Consider(n, Jump(x + dx, y, dx, 0), g);
            if (xFree && yFree) Consider(n, Jump(x + dx, y + dy, dx, dy), g);
        } else if (dx != 0) {
            bool ahead = walk[n + dx], up = walk[n + s], down = walk[n - s];
            if (ahead) {
                Consider(n, Jump(x + dx, y, dx, 0), g);
                if (up) Consider(n, Jump(x + dx, y + 1, dx, 1), g);
                if (down) Consider(n, Jump(x + dx, y - 1, dx, -1), g);
            }
            if (up) Consider(n, Jump(x, y + 1, 0, 1), g);
            if (down) Consider(n, Jump(x, y - 1, 0, -1), g);
        } else {
            bool ahead = walk[n + dy * s], right = walk[n + 1], left = walk[n - 1];
            if (ahead) {
                Consider(n, Jump(x, y + dy, 0, dy), g);
                if (right) Consider(n, Jump(x + 1, y + dy, 1, dy), g);
                if (left) Consider(n, Jump(x - 1, y + dy, -1, dy), g);
            }
            if (right) Consider(n, Jump(x + 1, y, 1, 0), g);
            if (left) Consider(n, Jump(x - 1, y, -1, 0), g);
        }
    }
    return false;
}

}  // namespace dusk
