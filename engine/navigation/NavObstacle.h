#pragma once
// Blocks the grid cells under its footprint while it is active and enabled, and
// frees them when it is disabled, deactivated or destroyed. The footprint is a
// box or a circle in the object's space (it moves, turns and scales with the
// object; a moved obstacle stamps its new cells in LateUpdate). A cell counts as
// covered when its centre lies inside; an obstacle smaller than a cell still
// blocks the cell under its centre.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/navigation/GridGraph.h"

namespace dusk {

class NavObstacle final : public Component {
public:
    enum class Shape { Box, Circle };

    Shape shape = Shape::Box;
    /// Box: full width and height in local units.
    Vector2 size{1.0f, 1.0f};
    /// Circle: radius in local units (grows with the larger scale axis).
    float radius = 0.5f;
    /// Centre of the footprint in local units.
    Vector2 offset{};

    /// The cells it blocks now.
    const std::vector<GridCell>& BlockedCells() const { return _cells; }
    /// Stamps again now if the footprint moved or changed (LateUpdate does this each frame).
    void Refresh();

    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Footprint {
        Vector2 center{}, halfExtents{};
        float radius = 0.0f, rotation = 0.0f;
        Shape shape = Shape::Box;
        bool operator==(const Footprint&) const = default;
    };
    Footprint Current() const;
    void Cover(GridGraph& graph, const Footprint& f, std::vector<GridCell>& out) const;
    void Release();

    GridGraph* _graph = nullptr;
    std::uint32_t _epoch = 0;
    Footprint _stamped{};
    std::vector<GridCell> _cells;
    std::vector<GridCell> _scratch;
};

}  // namespace dusk
