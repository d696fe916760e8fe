#pragma once
// The player's level of one power-up and its equip slot.
#include <cstdint>
#include <optional>
#include <string>

namespace dusk::game {

struct PowerUpSaveData {
    std::optional<std::string> id;
    std::int32_t level = 0;
    /// Equip slot; -1 = not equipped.
    std::int32_t index = -1;
    bool equiped = false;

    /// The class name in the save file.
    static constexpr const char* kClassName = "PowerUpSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("level", self.level);
        visit("index", self.index);
        visit("equiped", self.equiped);
    }

    bool operator==(const PowerUpSaveData&) const = default;
};

}  // namespace dusk::game
