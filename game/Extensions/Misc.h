#pragma once
// Small helpers: list shuffling, a random point on a ring, and the money and
// duration texts every screen uses.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vector3.h"

namespace dusk::game {

class Misc {
public:
    /// Fisher–Yates from the front with a fresh clock-seeded generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        RandomGenerator r = RandomGenerator::FromClock();
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) Swap(list, i, r.Next(i, count));
    }
    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        using std::swap;
        swap(list[i], list[j]);
    }
    /// A point at a uniform angle and a uniform distance in [min, max] from `center`.
    static Vector3 RandomizePosition(Vector3 center, float min, float max);
    /// "1500 ", "1 K", "2500 M": scaled, rounded to a whole number, a blank, the suffix.
    static std::string ToMoney(double amount, bool startK = false);
    /// "2:05" (minutes and two-digit seconds) or just the minutes.
    static std::string ToTime(double seconds, bool onlyminutes = false);
};

}  // namespace dusk::game
