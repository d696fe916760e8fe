#pragma once
// The configured fields an upgrade line and a power-up share: how the screens show
// it, the rows of its bone, bolt and badge prices, and its value per level. The
// records list these keys through the two visitors below, each where its own
// document has them.
#include <optional>
#include <string>

namespace dusk::game {

struct LevelLineData {
    std::optional<std::string>
        category;                      ///< an upgrade's list ("library", "towers", ...); "powerups"
    std::optional<std::string> icon;   ///< picture name for the screens
    std::optional<std::string> title;  ///< text key of the name
    std::optional<std::string> currency;  ///< text key of the unit written after the value
    int boneStart = 0;                    ///< first row in the bone price table
    int boneStep = 0;                     ///< rows per level in the bone price table
    int boltsStart = 0;
    int boltsStep = 0;
    int badgesStart = 0;
    int badgesStep = 0;
    bool enabled = false;  ///< offered in its list
    float start = 0;       ///< value at level 0
    float step = 0;        ///< value added per level
    float max = 0;         ///< value at the top level

    /// Lists the display and price-row keys, "category" to "badges_step", in that order.
    template <class Visitor, class Self>
    static void VisitLookAndPriceFields(Visitor& visit, Self& self) {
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
    }
    /// Lists "enabled", "start", "step" and "max", in that order.
    template <class Visitor, class Self>
    static void VisitValueFields(Visitor& visit, Self& self) {
        visit("enabled", self.enabled);
        visit("start", self.start);
        visit("step", self.step);
        visit("max", self.max);
    }
};

}  // namespace dusk::game
