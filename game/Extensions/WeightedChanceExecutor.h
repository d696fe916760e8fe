#pragma once
// A random choice among actions by weight.
#include <functional>
#include <vector>

#include "engine/core/Random.h"

namespace dusk::game {

struct WeightedChanceParam {
    std::function<void()> Func;
    double Ratio = 0.0;
};

class WeightedChanceExecutor {
public:
    /// Keeps the parameters in the given order; its generator is seeded from the clock,
    /// or is the shared one while UseSharedGenerator is on.
    explicit WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters);
    /// Same, with a fixed seed for repeatable choices.
    WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters, uint32_t seed);

    /// Executors made from now on without a seed draw from the shared generator
    /// (Random), so a seeded or headless run repeats; off by default.
    static void UseSharedGenerator(bool on);
    static bool UsesSharedGenerator();

    double RatioSum() const;
    /// Draws x in [0, RatioSum) and calls the first action whose weight takes x to 0 or below.
    void Execute();
    /// The index Execute would pick for a unit draw `u` in [0, 1); -1 when none.
    int Choose(double u) const;

    std::vector<WeightedChanceParam> Parameters;

private:
    RandomGenerator r;
    bool _shared = false;
};

}  // namespace dusk::game
