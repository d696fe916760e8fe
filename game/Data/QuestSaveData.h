#pragma once
// A completed step of a quest, and whether its reward was taken.
#include <cstdint>
#include <optional>
#include <string>

namespace dusk::game {

struct QuestSaveData {
    std::optional<std::string> id;
    std::int32_t step = 0;
    bool claimed = false;

    /// The class name in the save file.
    static constexpr const char* kClassName = "QuestSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("step", self.step);
        visit("claimed", self.claimed);
    }

    bool operator==(const QuestSaveData&) const = default;
};

}  // namespace dusk::game
