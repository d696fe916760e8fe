#pragma once
// The player's level of one upgrade line.
#include <cstdint>
#include <optional>
#include <string>

namespace dusk::game {

struct UpgradeSaveData {
    /// Upgrade line id; absent only in a damaged file.
    std::optional<std::string> id;
    std::int32_t level = 0;
    std::int32_t building = 0;

    /// The class name in the save file.
    static constexpr const char* kClassName = "UpgradeSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("level", self.level);
        visit("building", self.building);
    }

    bool operator==(const UpgradeSaveData&) const = default;
};

}  // namespace dusk::game
