#pragma once
// Walking along a polyline, shared by NavAgent and PathMover.
#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"

namespace dusk {

/// Moves `position` by up to `distance` through points[next], points[next + 1], ...,
/// passing exactly through each; advances `next` past every point reached.
Vector2 WalkPath(const std::vector<Vector2>& points, size_t& next, Vector2 position,
                 float distance);

/// Length from `position` through points[next..] to the last point; 0 when none is left.
float RemainingLength(const std::vector<Vector2>& points, size_t next, Vector2 position);

}  // namespace dusk
