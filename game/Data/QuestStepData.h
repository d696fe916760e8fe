#pragma once
// One rung of a quest's ladder. Goals are cumulative counter totals.
namespace dusk::game {

struct QuestStepData {
    float goal = 0;   ///< counter total that completes the step
    float bones = 0;  ///< reward
    float bolts = 0;  ///< reward

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("goal", self.goal);
        visit("bones", self.bones);
        visit("bolts", self.bolts);
    }
};

}  // namespace dusk::game
