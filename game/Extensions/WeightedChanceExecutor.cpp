#include "game/Extensions/WeightedChanceExecutor.h"

namespace dusk::game {

WeightedChanceExecutor::WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters)
    : Parameters(std::move(parameters)), r(RandomGenerator::FromClock()) {}

WeightedChanceExecutor::WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters,
                                               uint32_t seed)
    : Parameters(std::move(parameters)), r(seed) {}

double WeightedChanceExecutor::RatioSum() const {
    double sum = 0;
    for (const auto& p : Parameters) sum += p.Ratio;
    return sum;
}

int WeightedChanceExecutor::Choose(double u) const {
    double x = u * RatioSum();
    for (size_t i = 0; i < Parameters.size(); ++i) {
        x -= Parameters[i].Ratio;
        if (x <= 0) return static_cast<int>(i);
    }
    return -1;
}

void WeightedChanceExecutor::Execute() {
    int i = Choose(r.NextDouble());
    if (i >= 0 && Parameters[i].Func) Parameters[i].Func();
}

}  // namespace dusk::game
