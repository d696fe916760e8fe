#pragma once
// The mover of an object: while enabled it moves the object along a path,
// passing exactly through every point. Beside a NavAgent it is that agent's
// mover — the agent plans, the mover's switch says whether the object walks —
// and switched off it leaves the object where game code puts it (the agent
// keeps its destination and searches again if the object was put elsewhere).
// On an object without an agent it follows a path given with SetPath.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace dusk {

class NavAgent;

class PathMover final : public Component {
public:
    /// World units per second of scaled time along its own path (an agent uses its maxSpeed).
    float speed = 1.0f;

    /// Follows these points from where the object stands; replaces any earlier path.
    void SetPath(const std::vector<Vector2>& points);
    void ClearPath();
    bool HasPath() const { return !_path.empty(); }
    /// Every point of its own path has been reached.
    bool ReachedEnd() const { return !_path.empty() && _next >= _path.size(); }
    /// Along its own path from the object; 0 when there is none.
    float RemainingDistance() const;
    /// The point it walks towards; the object's position when it has none.
    Vector2 SteeringTarget() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Vector2> _path;
    size_t _next = 0;
    Ref<NavAgent> _agent;
};

}  // namespace dusk
