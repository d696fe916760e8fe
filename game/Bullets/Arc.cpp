#include "game/Bullets/Arc.h"

#include <algorithm>

namespace dusk::game {

float Arc::Lift(float height, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 4.0f * height * t * (1.0f - t);
}

Vector2 Arc::PointAt(Vector2 start, Vector2 target, float height, float t) {
    // The usual form, y = line + (x − target.x)(x − start.x)·h / (−d²/4) with d the
    // horizontal distance, divides by d²; with x = start.x + d·t the d² cancels and
    // leaves 4·h·t·(1 − t), which holds for d = 0 as well.
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return target;
    const Vector2 line = Vector2::Lerp(start, target, t);
    return {line.x, line.y + Lift(height, t)};
}

float Arc::FlightTime(Vector2 start, Vector2 target) {
    return Vector2::Distance(start, target) * 0.2f + 1.0f;
}

}  // namespace dusk::game
