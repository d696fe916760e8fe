#pragma once
// One step of the minimum tower level: from `minWave` on it can be bought for `price`.
namespace dusk::game {

struct TowerLevelUpgrade {
    int minWave = 0;  ///< highest wave from which the step is offered
    int price = 0;    ///< its price

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("min_wave", self.minWave);
        visit("price", self.price);
    }
};

}  // namespace dusk::game
