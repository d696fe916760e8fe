/*
 * Keeps the grid cells under a box or circle blocked as its object moves. Enabling and each
 * LateUpdate run Refresh, which builds the footprint in world units, turns it into a list of cells
 * and swaps that list for the one blocked before. _cells must match the blocks this component
 * holds on the grid build numbered _epoch, because Refresh and Release give back exactly that
 * list. When the grid's epoch has changed, the old list is dropped without unblocking.
 */
#include "engine/navigation/NavObstacle.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace dusk {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

NavObstacle::Footprint NavObstacle::Current() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    Footprint f;
    f.shape = shape;
    f.center = t.TransformPoint(Vector3{offset.x, offset.y, 0}).XY();
    f.rotation = t.Rotation();
    if (shape == Shape::Box) {
        // Mirrored objects have a negative scale, so sizes are made absolute: size (2, 1) at scale
        // (-3, 1) gives half extents 3 and 0.5.
        f.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    } else {
        f.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    return f;
}

void NavObstacle::Cover(GridGraph& graph, const Footprint& f, std::vector<GridCell>& out) const {
    out.clear();
    float c = std::cos(f.rotation * kDegToRad), s = std::sin(f.rotation * kDegToRad);
    // Half the size of the footprint's bounding box in world axes.
    Vector2 reach = f.shape == Shape::Circle
                        ? Vector2{f.radius, f.radius}
                        : Vector2{std::fabs(c) * f.halfExtents.x + std::fabs(s) * f.halfExtents.y,
                                  std::fabs(s) * f.halfExtents.x + std::fabs(c) * f.halfExtents.y};
    GridCell lo = graph.CellAt(f.center - reach), hi = graph.CellAt(f.center + reach);
    // A range wholly off the grid leaves lo above hi, so the loops do not run.
    lo = {std::max(lo.x, 0), std::max(lo.y, 0)};
    hi = {std::min(hi.x, graph.Width() - 1), std::min(hi.y, graph.Height() - 1)};
    constexpr float kEdge = 1e-4f;  // a centre exactly on the edge is covered
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            Vector2 d = graph.CellCenter({x, y}) - f.center;
            bool inside;
            if (f.shape == Shape::Circle) {
                inside = d.SqrMagnitude() <= (f.radius + kEdge) * (f.radius + kEdge);
            } else {
                // Turns the offset back into the box's own axes: at 90 degrees (0, 2) becomes (2,
                // 0).
                float lx = c * d.x + s * d.y, ly = -s * d.x + c * d.y;
                inside = std::fabs(lx) <= f.halfExtents.x + kEdge &&
                         std::fabs(ly) <= f.halfExtents.y + kEdge;
            }
            if (inside) out.push_back({x, y});
        }
    if (out.empty() && graph.Contains(graph.CellAt(f.center)))
        out.push_back(graph.CellAt(f.center));
}

void NavObstacle::Refresh() {
    // Looked up again until found, so a grid may appear after the obstacle is enabled.
    if (!_graph) _graph = GridGraph::Of(GetWorld());
    if (!_graph || !_graph->IsConfigured()) return;
    Footprint f = Current();
    bool sameGrid = _epoch == _graph->Epoch();
    if (sameGrid && f == _stamped) return;
    Cover(*_graph, f, _scratch);
    // Saved even if the cells prove the same, so a resting object takes the early exit next time.
    _stamped = f;
    if (sameGrid && _scratch == _cells) return;
    // Block the new cells before freeing the old, so cells in both never flicker free.
    for (GridCell cell : _scratch) _graph->Block(cell);
    if (sameGrid)
        for (GridCell cell : _cells) _graph->Unblock(cell);
    _cells.swap(_scratch);
    _epoch = _graph->Epoch();
}

void NavObstacle::Release() {
    // A reconfigured grid has already forgotten our blocks.
    if (_graph && _epoch == _graph->Epoch())
        for (GridCell cell : _cells) _graph->Unblock(cell);
    _cells.clear();
    // Keeps a later Refresh from matching a grid with a nonzero epoch, so it stamps again although
    // _stamped is unchanged.
    _epoch = 0;
}

void NavObstacle::OnEnable() {
    Refresh();
}

void NavObstacle::OnDisable() {
    Release();
}

void NavObstacle::LateUpdate() {
    Refresh();
}

void NavObstacle::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["shape"] = shape == Shape::Box ? "box" : "circle";
    out["cells"] = _cells.size();
}

}  // namespace dusk
