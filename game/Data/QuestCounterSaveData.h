#pragma once
// Progress counter of one quest progress key.
#include <optional>
#include <string>

namespace dusk::game {

struct QuestCounterSaveData {
    std::optional<std::string> id;
    float current = 0.0f;

    /// The class name in the save file.
    static constexpr const char* kClassName = "QuestCounterSaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("current", self.current);
    }

    bool operator==(const QuestCounterSaveData&) const = default;
};

}  // namespace dusk::game
