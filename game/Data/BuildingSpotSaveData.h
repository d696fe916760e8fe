#pragma once
// An extended building spot the player has unlocked, by grid cell.
#include <cstdint>

namespace dusk::game {

struct BuildingSpotSaveData {
    std::int32_t x = 0;
    std::int32_t y = 0;

    /// The class name in the save file.
    static constexpr const char* kClassName = "BuildingSpotSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("x", self.x);
        visit("y", self.y);
    }

    bool operator==(const BuildingSpotSaveData&) const = default;
};

}  // namespace dusk::game
