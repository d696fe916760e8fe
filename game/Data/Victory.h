#pragma once
// The rewards the player chooses from after a run.
#include <optional>
#include <string>
#include <vector>

namespace dusk::game {

/// One reward offer: `id` names what is given ("bones", "bolts", ...).
struct VictoryRewards {
    std::optional<std::string> id;
    float amount = 0;
    std::optional<std::string> title;                        ///< text key of the offer's name
    std::optional<std::string> badge = std::string("+{0}");  ///< amount label pattern
    float chance = 0;
    bool defaultAdded = false;  ///< always among the offers
    bool duplicate = false;     ///< may be offered twice

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("amount", self.amount);
        visit("title", self.title);
        visit("badge", self.badge);
        visit("chance", self.chance);
        visit("default", self.defaultAdded);
        visit("duplicate", self.duplicate);
    }
};

struct Victory {
    std::optional<std::vector<VictoryRewards>> rewards;

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("rewards", self.rewards);
    }
};

}  // namespace dusk::game
