#pragma once
// A free farmer at the last town capture: home hut and map position.
#include <cstdint>

namespace dusk::game {

struct FarmerSaveData {
    /// Index of the home hut in the building manager's hut list; -1 for none.
    std::int32_t hut = 0;
    float position_x = 0.0f;
    float position_y = 0.0f;

    /// The class name in the save file.
    static constexpr const char* kClassName = "FarmerSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("hut", self.hut);
        visit("position_x", self.position_x);
        visit("position_y", self.position_y);
    }

    bool operator==(const FarmerSaveData&) const = default;
};

}  // namespace dusk::game
