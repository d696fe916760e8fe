#pragma once
// One building at the last town capture.
#include <cstdint>

#include "game/Buildings/BuildingState.h"
#include "game/Buildings/BuildingType.h"

namespace dusk::game {

struct BuildingSaveData {
    /// Slot number of the building's spot.
    std::int32_t buildingSlot = 0;
    /// Grid cell of the spot.
    std::int32_t x = 0;
    std::int32_t y = 0;
    BuildingState buildingState = BuildingState::Building;
    BuildingType buildingType = BuildingType::None;
    /// Workers assigned to the building.
    std::int32_t workers = 0;
    std::int32_t level = 0;

    /// The class name in the save file.
    static constexpr const char* kClassName = "BuildingSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("buildingSlot", self.buildingSlot);
        visit("x", self.x);
        visit("y", self.y);
        visit("buildingState", self.buildingState);
        visit("buildingType", self.buildingType);
        visit("workers", self.workers);
        visit("level", self.level);
    }

    bool operator==(const BuildingSaveData&) const = default;
};

}  // namespace dusk::game
