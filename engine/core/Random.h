#pragma once
// The one shared, re-seedable uniform generator (xorshift128). Integer ranges
// exclude the upper bound; float ranges include both ends.
#include <array>
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {

class Random {
public:
    /// Re-seeds the shared generator; the same seed gives the same sequence.
    static void InitState(int32_t seed);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A uniform point inside the circle of radius 1.
    static Vector2 InsideUnitCircle();
    /// A uniform point inside the sphere of radius 1.
    static Vector3 InsideUnitSphere();
    /// The raw next 32-bit value.
    static uint32_t NextUInt();
    /// The shared generator's four state words, read without drawing (run digests).
    static std::array<uint32_t, 4> State();
};

/// An independent xorshift128 generator for code that must not disturb the shared one.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed);
    /// Seeded from the clock, as objects that want their own unpredictable stream.
    static RandomGenerator FromClock();
    uint32_t Next();
    /// A double in [0, 1).
    double NextDouble();
    /// An integer in [minInclusive, maxExclusive).
    int Next(int minInclusive, int maxExclusive);
    /// The four state words, read without drawing.
    std::array<uint32_t, 4> State() const { return {_x, _y, _z, _w}; }

private:
    uint32_t _x, _y, _z, _w;
};

}  // namespace dusk
