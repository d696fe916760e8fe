/*
 * Produces repeatable random numbers from four 32-bit state words. The drawing functions of Random
 * share one generator, seeded with 0 until InitState replaces it, so a draw anywhere shifts what
 * later callers get. A separate RandomGenerator has its own state and leaves that sequence alone.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace dusk {
namespace {

RandomGenerator& Shared() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace

RandomGenerator::RandomGenerator(uint32_t seed) {
    // Spread the seed over the four state words with the MT initialisation
    // recurrence so that nearby seeds give unrelated streams.
    _x = seed;
    _y = _x * 1812433253u + 1u;
    _z = _y * 1812433253u + 1u;
    _w = _z * 1812433253u + 1u;
    // Shifts and XORs of zeros stay zero, so an all-zero state would return 0 for ever.
    if ((_x | _y | _z | _w) == 0) _w = 1;
}

RandomGenerator RandomGenerator::FromClock() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return RandomGenerator(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

uint32_t RandomGenerator::Next() {
    uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ (t ^ (t >> 8));
    return _w;
}

double RandomGenerator::NextDouble() {
    // The divisor is 2^32, one more than the largest draw, so the result stays below 1.
    return Next() / 4294967296.0;
}

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The high 32 bits of the product scale the draw to [0, span): a draw of 2^31 with a span of
    // 10 gives 5, and with a minimum of 3 the result is 8.
    return static_cast<int>(minInclusive + static_cast<int64_t>((Next() * span) >> 32));
}

void Random::InitState(int32_t seed) {
    Shared() = RandomGenerator(static_cast<uint32_t>(seed));
}

uint32_t Random::NextUInt() {
    return Shared().Next();
}

std::array<uint32_t, 4> Random::State() {
    return Shared().State();
}

float Random::Value() {
    // 23 random bits over 2^23 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Shared().Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Next(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle() {
    float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    // Area grows with the square of the radius, so the root keeps points from crowding the centre:
    // 0.25 becomes 0.5.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::InsideUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Volume grows with the cube of the radius, hence the cube root: 0.125 becomes 0.5.
    float radius = std::cbrt(Value());
    return Vector3{ring * std::cos(angle), ring * std::sin(angle), z} * radius;
}

}  // namespace dusk
