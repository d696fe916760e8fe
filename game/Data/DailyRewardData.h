#pragma once
// The reward of one day of the daily-reward run.
namespace dusk::game {

struct DailyRewardData {
    float bones = 0;
    float bolts = 0;

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("bones", self.bones);
        visit("bolts", self.bolts);
    }
};

}  // namespace dusk::game
