/*
 * Spends a distance along a polyline and measures what is left of it, with the caller holding the
 * position and the index of the next point.
 */
#include "engine/navigation/PathWalk.h"

namespace dusk {

Vector2 WalkPath(const std::vector<Vector2>& points, size_t& next, Vector2 position,
                 float distance) {
    while (next < points.size() && distance > 0.0f) {
        Vector2 to = points[next];
        float d = Vector2::Distance(position, to);
        if (d <= distance) {
            position = to;
            distance -= d;
            ++next;
        } else {
            // Here d is greater than distance, so it is not zero. From 0 with points at 3 and 10,
            // a distance of 5 reaches 3, then goes 2/7 of the rest, to 5.
            position += (to - position) * (distance / d);
            distance = 0.0f;
        }
    }
    // Points already stood on count as reached even with no distance left to walk.
    while (next < points.size() && points[next] == position) ++next;
    return position;
}

float RemainingLength(const std::vector<Vector2>& points, size_t next, Vector2 position) {
    float length = 0.0f;
    for (size_t i = next; i < points.size(); ++i) {
        length += Vector2::Distance(position, points[i]);
        position = points[i];
    }
    return length;
}

}  // namespace dusk
