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

JumpPointSearch::Open JumpPointSearch::Pop() {
    std::pop_heap(_heap.begin(), _heap.end(),
                  [](const Open& a, const Open& b) { return After(a, b); });
    Open o = _heap.back();
    _heap.pop_back();
    return o;
}

// Walks from `node` in one straight direction (`step` = ±1 or ±stride) and
// returns the first jump point: the goal, or a cell with a forced neighbour —
// a free side cell whose cell behind is blocked, so that only this cell leads
// to it optimally. -1 when the walk hits a wall first.
int JumpPointSearch::JumpStraight(int node, int step) const {
    const std::uint8_t* w = _walk;
    // The two sides perpendicular to the walk.
    const int side = (step == 1 || step == -1) ? _stride : 1;
    for (int i = node;; i += step) {
        if (!w[i]) return -1;
        if (i == _goal) return i;
        if ((w[i - side] && !w[i - side - step]) || (w[i + side] && !w[i + side - step])) return i;
    }
}

// A diagonal walk has no forced neighbours when corners may not be cut; it
// stops where one of its two straight walks finds a jump point.
int JumpPointSearch::Jump(int node, int dx, int dy) const {
    if (dx == 0 || dy == 0) return JumpStraight(node, dx + dy * _stride);
    const std::uint8_t* w = _walk;
    const int sx = dx, sy = dy * _stride;
    for (int i = node;; i += sx + sy) {
        if (!w[i]) return -1;
        if (i == _goal) return i;
        if (JumpStraight(i + sx, sx) >= 0 || JumpStraight(i + sy, sy) >= 0) return i;
        if (!w[i + sx] || !w[i + sy]) return -1;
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
    Push({ng + Heuristic(to), ng, to});
}

bool JumpPointSearch::Run(const std::uint8_t* walk, int start, int goal, std::vector<int>& out) {
    out.clear();
    _walk = walk;
    _goal = goal;
    _goalX = goal % _stride;
    _goalY = goal / _stride;
    _expanded = 0;
    _heap.clear();
    if (!walk[start] || !walk[goal]) return false;
    if (++_search == 0) {  // the stamps wrapped: start them afresh
        std::fill(_seen.begin(), _seen.end(), 0u);
        std::fill(_closed.begin(), _closed.end(), 0u);
        _search = 1;
    }
    _seen[start] = _search;
    _g[start] = 0.0f;
    _parent[start] = -1;
    Push({Heuristic(start), 0.0f, start});
    const int s = _stride;
    while (!_heap.empty()) {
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
        if (p < 0) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    if (dx != 0 && dy != 0 && (!walk[n + dx] || !walk[n + dy * s])) continue;
                    Consider(n, Jump(n + dx + dy * s, dx, dy), g);
                }
            continue;
        }
        const int dx = Sign(n % s - p % s), dy = Sign(n / s - p / s);
        if (dx != 0 && dy != 0) {
            bool xFree = walk[n + dx], yFree = walk[n + dy * s];
            if (yFree) Consider(n, Jump(n + dy * s, 0, dy), g);
            if (xFree) Consider(n, Jump(n + dx, dx, 0), g);
            if (xFree && yFree) Consider(n, Jump(n + dx + dy * s, dx, dy), g);
        } else if (dx != 0) {
            bool ahead = walk[n + dx], up = walk[n + s], down = walk[n - s];
            if (ahead) {
                Consider(n, Jump(n + dx, dx, 0), g);
                if (up) Consider(n, Jump(n + dx + s, dx, 1), g);
                if (down) Consider(n, Jump(n + dx - s, dx, -1), g);
            }
            if (up) Consider(n, Jump(n + s, 0, 1), g);
            if (down) Consider(n, Jump(n - s, 0, -1), g);
        } else {
            bool ahead = walk[n + dy * s], right = walk[n + 1], left = walk[n - 1];
            if (ahead) {
                Consider(n, Jump(n + dy * s, 0, dy), g);
                if (right) Consider(n, Jump(n + 1 + dy * s, 1, dy), g);
                if (left) Consider(n, Jump(n - 1 + dy * s, -1, dy), g);
            }
            if (right) Consider(n, Jump(n + 1, 1, 0), g);
            if (left) Consider(n, Jump(n - 1, -1, 0), g);
        }
    }
    return false;
}

}  // namespace dusk
