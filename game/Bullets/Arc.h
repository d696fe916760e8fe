#pragma once
// The flight of a lobbed shot: a parabola from the launch point to the aim
// point that rises a given height above the straight line at mid-flight.
#include "engine/core/Vector2.h"

namespace dusk::game {

class Arc {
public:
    /// The point at flight fraction t (clamped to [0, 1]); t = 1 is exactly `target`.
    /// Written without a division, so a shot straight above or below its launch
    /// point (no horizontal distance) still flies its arc.
    static Vector2 PointAt(Vector2 start, Vector2 target, float height, float t);
    /// Seconds of flight: 1 s plus 0.2 s per unit of planar distance, whatever the speed.
    static float FlightTime(Vector2 start, Vector2 target);
    /// How far the arc stands above the straight line at fraction t.
    static float Lift(float height, float t);
};

}  // namespace dusk::game
