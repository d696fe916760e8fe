/*
 * Picks one action at random, in proportion to its weight, and runs it. Execute draws a unit
 * number, Choose turns it into an index without side effects, and the draw comes from the
 * executor's own generator or the shared one, as fixed at construction.
 */
#include "game/Extensions/WeightedChanceExecutor.h"

namespace dusk::game {

namespace {
bool sharedGenerator = false;
}

WeightedChanceExecutor::WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters)
    : Parameters(std::move(parameters)),
      r(RandomGenerator::FromClock()),
      _shared(sharedGenerator) {}

// Leaves _shared false, so a fixed seed wins over UseSharedGenerator.
WeightedChanceExecutor::WeightedChanceExecutor(std::vector<WeightedChanceParam> parameters,
                                               uint32_t seed)
    : Parameters(std::move(parameters)), r(seed) {}

void WeightedChanceExecutor::UseSharedGenerator(bool on) {
    sharedGenerator = on;
}

bool WeightedChanceExecutor::UsesSharedGenerator() {
    return sharedGenerator;
}

double WeightedChanceExecutor::RatioSum() const {
    double sum = 0;
    for (const auto& p : Parameters) sum += p.Ratio;
    return sum;
}

// Walks the weights in order, taking each from x. With weights 1 and 3, u = 0.5 gives x = 2, then
// 1, then -2: index 1. An empty list gives -1.
int WeightedChanceExecutor::Choose(double u) const {
    double x = u * RatioSum();
    for (size_t i = 0; i < Parameters.size(); ++i) {
        x -= Parameters[i].Ratio;
        if (x <= 0) return static_cast<int>(i);
    }
    return -1;
}

void WeightedChanceExecutor::Execute() {
    // Dividing by 2^32 brings a 32-bit draw into [0, 1), the range Choose expects.
    const double u = _shared ? Random::NextUInt() / 4294967296.0 : r.NextDouble();
    int i = Choose(u);
    if (i >= 0 && Parameters[i].Func) Parameters[i].Func();
}

}  // namespace dusk::game
