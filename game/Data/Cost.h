#pragma once
// A price in the three currencies. Amounts are floats, like the wallet's.
namespace dusk::game {

struct Cost {
    float bones = 0.0f;
    float bolts = 0.0f;
    float badges = 0.0f;

    constexpr Cost() = default;
    constexpr Cost(float bonesAmount, float boltsAmount, float badgesAmount)
        : bones(bonesAmount), bolts(boltsAmount), badges(badgesAmount) {}

    constexpr bool operator==(const Cost&) const = default;
};

}  // namespace dusk::game
