#pragma once
// One power-up of the document. These are its configured fields; the level and
// equip-slot arithmetic is added to this class beside them.
#include <optional>
#include <string>

namespace dusk::game {

class PowerUpData {
public:
    /// "gunner", "sniper", "bomber", "fan", "ice_cube", "nuke", "molotov", "wall_spikes"
    std::optional<std::string> id;
    std::optional<std::string> name;         ///< text key
    std::optional<std::string> description;  ///< text key
    std::optional<std::string> info;         ///< text key
    int energy = 0;                          ///< energy to activate it in a wave
    int cost = 0;                            ///< bolts to unlock it
    float duration = 0;                      ///< seconds it stays active
    std::optional<std::string> category;
    std::optional<std::string> icon;
    std::optional<std::string> title;
    std::optional<std::string> currency;
    int boneStart = 0;
    int boneStep = 0;
    int boltsStart = 0;  ///< read but unused by power-ups
    int boltsStep = 0;   ///< read but unused by power-ups
    int badgesStart = 0;
    int badgesStep = 0;
    bool showIntroWhenTriggered = false;  ///< introduce it when first triggered
    bool enabled = false;
    float start = 0;  ///< value at level 0
    float step = 0;   ///< value added per level
    float max = 0;    ///< value at the top level

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("name", self.name);
        visit("description", self.description);
        visit("info", self.info);
        visit("energy", self.energy);
        visit("cost", self.cost);
        visit("duration", self.duration);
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
        visit("show_intro_when_triggered", self.showIntroWhenTriggered);
        visit("enabled", self.enabled);
        visit("start", self.start);
        visit("step", self.step);
        visit("max", self.max);
        visit("_building", self._building);
    }

private:
    int _building = -1;  ///< not used by power-ups; kept so documents round-trip
};

}  // namespace dusk::game
