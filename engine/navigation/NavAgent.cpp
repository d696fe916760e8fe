#include "engine/navigation/NavAgent.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/PathMover.h"
#include "engine/navigation/PathWalk.h"

namespace dusk {

namespace {
constexpr size_t kPathCapacity = 32;
}  // namespace

GridGraph* NavAgent::Graph() {
    if (!_graph) _graph = GridGraph::Of(GetWorld());
    return _graph && _graph->IsConfigured() ? _graph : nullptr;
}

Vector2 NavAgent::Position() const {
    return GetTransform().Position().XY();
}

void NavAgent::SetDestination(Vector2 point) {
    GridGraph* graph = Graph();
    if (_hasDestination && _hasPath && !PathPending()) {
        if (point == _destination) return;
        // Following a target that moves within one cell needs no search.
        if (graph && graph->CellAt(point) == _goalCell) {
            _destination = point;
            if (_complete) {
                _path.back() = point;
                if (_next >= _path.size()) _next = _path.size() - 1;
            }
            return;
        }
    }
    _destination = point;
    _hasDestination = true;
    Search(Position());
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _hasPath = false;
    _pending = false;
    _path.clear();
    _next = 0;
    // Standing still: whoever faces the way it walks must not read the last step's velocity.
    _velocity = {};
}

void NavAgent::Teleport(Vector2 point) {
    Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({point.x, point.y, p.z});
    _lastPosition = point;
    _hasPath = false;
    _path.clear();
    _next = 0;
    if (_hasDestination) Search(point);
}

void NavAgent::SearchPath() {
    if (_hasDestination) Search(Position());
}

void NavAgent::Search(Vector2 from) {
    _pending = false;
    _lastPosition = from;
    if (GridGraph* graph = Graph()) {
        _hasPath = graph->FindPath(from, _destination, _path, &_complete, search);
        _pathVersion = graph->Version();
        _goalCell = graph->CellAt(_destination);
    } else {
        _path.clear();
        _path.push_back(from);
        _path.push_back(_destination);
        _hasPath = true;
        _complete = true;
    }
    _next = _hasPath ? 1 : 0;  // the first point is where the object stands
}

float NavAgent::MoveTolerance() const {
    return (_graph && _graph->IsConfigured() ? _graph->NodeSize() : 1.0f) * 0.5f;
}

bool NavAgent::PathPending() const {
    if (!_hasDestination) return false;
    if (_pending) return true;
    if (_hasPath && Vector2::Distance(Position(), _lastPosition) > MoveTolerance()) return true;
    return _graph && _graph->IsConfigured() && _graph->Version() != _pathVersion;
}

float NavAgent::RemainingDistance() const {
    if (!_hasPath) return std::numeric_limits<float>::infinity();
    return RemainingLength(_path, _next, Position());
}

bool NavAgent::ReachedEndOfPath() const {
    if (!_hasPath) return false;
    return _next >= _path.size() ||
           Vector2::Distance(Position(), _path.back()) <= endReachedDistance;
}

bool NavAgent::ReachedDestination() const {
    return _hasPath && _complete &&
           Vector2::Distance(Position(), _destination) <= endReachedDistance;
}

Vector2 NavAgent::SteeringTarget() const {
    if (!_hasPath) return Position();
    return _next < _path.size() ? _path[_next] : _path.back();
}

Vector2 NavAgent::EndOfPath() const {
    return _hasPath ? _path.back() : Position();
}

void NavAgent::GetRemainingPath(std::vector<Vector2>& out) const {
    out.clear();
    out.push_back(Position());
    if (_hasPath)
        for (size_t i = _next; i < _path.size(); ++i) out.push_back(_path[i]);
}

bool NavAgent::MayWalk() const {
    if (!canMove || maxSpeed <= 0.0f || !_hasPath) return false;
    return !_mover || _mover->IsActiveAndEnabled();
}

void NavAgent::OnEnable() {
    // Room for the corners of a long path across town, so that a new longest path
    // does not allocate in the middle of play.
    _path.reserve(kPathCapacity);
    _mover = GetComponent<PathMover>();
    _lastPosition = Position();
    // A path from before the object was hidden is stale: search again on the first Update.
    if (_hasDestination) _pending = true;
}

void NavAgent::OnDisable() {
    _hasPath = false;
    _path.clear();
    _next = 0;
    _velocity = {};
}

void NavAgent::Update() {
    Vector2 position = Position();
    if (_hasDestination) {
        Graph();
        if (PathPending()) Search(position);
    }
    _velocity = {};
    if (MayWalk()) {
        float dt = Time::DeltaTime();
        Vector2 moved = WalkPath(_path, _next, position, maxSpeed * dt);
        if (!(moved == position)) {
            Vector3 p = GetTransform().Position();
            GetTransform().SetPosition({moved.x, moved.y, p.z});
            if (dt > 0.0f) _velocity = (moved - position) / dt;
            position = moved;
        }
        // Only where the agent itself left the object: moves made by game code while it
        // stands add up until they call for a new search.
        _lastPosition = position;
    }
}

void NavAgent::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["canMove"] = canMove;
    out["maxSpeed"] = maxSpeed;
    out["search"] = search == PathSearch::Fast ? "fast" : "optimal";
    out["hasPath"] = _hasPath;
    out["complete"] = _complete;
    if (_hasDestination) out["destination"] = {_destination.x, _destination.y};
    float remaining = RemainingDistance();
    if (remaining < std::numeric_limits<float>::infinity()) out["remainingDistance"] = remaining;
}

}  // namespace dusk
