#pragma once
// What the reward announcement shows (and what ad rewards grant): one component
// is announced, badges first, then bolts, bones and farmers.
namespace dusk::game {

struct RewardData {
    float bones = 0.0f;
    float bolts = 0.0f;
    int workers = 0;
    /// Badges, shown as books.
    int badge = 0;
};

}  // namespace dusk::game
