/*
 * Walks an object without an agent along its own list of points at a set speed. SetPath fills
 * _path and points _next at its start; Update passes both to WalkPath, which advances _next until
 * it equals the path's size.
 */
#include "engine/navigation/PathMover.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/PathWalk.h"

namespace dusk {

void PathMover::SetPath(const std::vector<Vector2>& points) {
    _path.assign(points.begin(), points.end());
    _next = 0;
}

void PathMover::ClearPath() {
    // A finished path stays stored, which is how ReachedEnd differs from having no path.
    _path.clear();
    _next = 0;
}

float PathMover::RemainingDistance() const {
    return RemainingLength(_path, _next, GetTransform().Position().XY());
}

Vector2 PathMover::SteeringTarget() const {
    return _next < _path.size() ? _path[_next] : GetTransform().Position().XY();
}

void PathMover::OnEnable() {
    _agent = GetComponent<NavAgent>();
}

void PathMover::Update() {
    if (_agent || _next >= _path.size()) return;  // an agent walks its own path through us
    Vector3 p = GetTransform().Position();
    Vector2 moved = WalkPath(_path, _next, p.XY(), speed * Time::DeltaTime());
    GetTransform().SetPosition({moved.x, moved.y, p.z});
}

void PathMover::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["speed"] = speed;
    // _next never passes the size, so this unsigned subtraction cannot wrap.
    out["pointsLeft"] = _path.size() - _next;
}

}  // namespace dusk
