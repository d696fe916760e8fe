#pragma once
// A path-finding agent: give it a destination and it searches a path on the
// World's GridGraph and walks its object along it each frame by scaled time
// (Time::DeltaTime() × maxSpeed), in the x-y plane (z is kept). It searches again
// when the destination moves to another cell, when the grid changes, and when
// its object was put more than half a node away from where the agent left it.
// Without a GridGraph it walks straight to the destination. A PathMover on the
// same object is its switch: while the mover is disabled the object stays put.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/navigation/GridGraph.h"

namespace dusk {

class PathMover;

class NavAgent final : public Component {
public:
    /// May move; false holds the object in place and keeps the path.
    bool canMove = true;
    /// World units per second of scaled time.
    float maxSpeed = 1.0f;
    /// How near the destination (or the path's end) counts as arrived, in world units.
    float endReachedDistance = 0.05f;
    /// How its paths are searched: Fast (a few per cent longer, several times quicker)
    /// suits characters; Optimal gives the shortest grid path. Read at each search.
    PathSearch search = PathSearch::Fast;

    /// Sets the destination and searches at once, unless it stays in the cell of the
    /// current one: then the path's end just follows it.
    void SetDestination(Vector2 point);
    Vector2 Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    /// Forgets destination and path; the agent stands still (its velocity reads zero).
    void ResetPath();
    /// Puts the object at `point` (z kept) and drops the path; with a destination the
    /// path is searched again from there at once.
    void Teleport(Vector2 point);
    /// Searches now from where the object stands.
    void SearchPath();

    bool HasPath() const { return _hasPath; }
    /// A search is owed (the grid changed, the object was moved) and runs at the next Update.
    bool PathPending() const;
    /// The path ends at the destination rather than at the nearest reachable point.
    bool IsPathComplete() const { return _hasPath && _complete; }
    /// Along the path from the object to its end; infinite while no path is known.
    float RemainingDistance() const;
    /// Within endReachedDistance of the path's end (or every point walked).
    bool ReachedEndOfPath() const;
    /// Within endReachedDistance of the destination, which the path reaches.
    bool ReachedDestination() const;
    /// The corner the agent walks towards; its own position without a path.
    Vector2 SteeringTarget() const;
    /// Where the path really ends; its own position without a path.
    Vector2 EndOfPath() const;
    /// The object's position, then every corner still ahead, the end last.
    void GetRemainingPath(std::vector<Vector2>& out) const;
    /// World units per second moved in the last frame.
    Vector2 Velocity() const { return _velocity; }
    Vector2 Position() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    GridGraph* Graph();
    void Search(Vector2 from);
    bool MayWalk() const;
    float MoveTolerance() const;

    GridGraph* _graph = nullptr;
    Ref<PathMover> _mover;
    std::vector<Vector2> _path;
    size_t _next = 0;
    Vector2 _destination{};
    Vector2 _lastPosition{};
    Vector2 _velocity{};
    GridCell _goalCell{};
    std::uint32_t _pathVersion = 0;
    bool _hasDestination = false;
    bool _hasPath = false;
    bool _complete = false;
    bool _pending = false;
};

}  // namespace dusk
