#pragma once
// One upgrade line of the document. These are its configured fields; the level
// arithmetic (the player's level from the save record, value and next price)
// is added to this class beside them.
#include <optional>
#include <string>

namespace dusk::game {

class UpgradeData {
public:
    std::optional<std::string> id;        ///< "Upgrade." + id announces a new level
    std::optional<std::string> category;  ///< "library", "towers", "population", "troops"
    std::optional<std::string> icon;      ///< picture name for the screens
    std::optional<std::string> title;     ///< text key of the name
    std::optional<std::string> currency;  ///< text key of the unit written after the value
    int boneStart = 0;                    ///< first row in the bone price table
    int boneStep = 0;                     ///< rows per level in the bone price table
    int boltsStart = 0;
    int boltsStep = 0;
    int badgesStart = 0;
    int badgesStep = 0;
    bool enabled = false;  ///< offered in its category's list
    float start = 0;       ///< value at level 0
    float step = 0;        ///< value added per level
    float max = 0;         ///< value at the top level

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("category", self.category);
        visit("icon", self.icon);
        visit("title", self.title);
        visit("currency", self.currency);
        visit("bone_start", self.boneStart);
        visit("bone_step", self.boneStep);
        visit("bolts_start", self.boltsStart);
        visit("bolts_step", self.boltsStep);
        visit("badges_start", self.badgesStart);
        visit("badges_step", self.badgesStep);
        visit("enabled", self.enabled);
        visit("start", self.start);
        visit("step", self.step);
        visit("max", self.max);
        visit("_building", self._building);
    }

private:
    int _building = -1;  ///< matched against the save entry's `building`
};

}  // namespace dusk::game
