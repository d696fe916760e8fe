#pragma once
// One reward offered by the reward menu or waiting in the popup manager's queue.
#include <optional>
#include <string>

#include "game/Data/Victory.h"

namespace dusk::game {

struct RewardItem {
    /// The reward kind ("gold", "bones", "gems", "civilians", an upgrade line id, ...).
    std::string id;
    float amount = 0.0f;
    /// Translation key of its name.
    std::string title;
    /// Translation key of its amount text, formatted with `amount`.
    std::string badge = "{0}";
    bool defaultSelected = false;
    /// The configuration's victory entry it was made from, when it was.
    std::optional<VictoryRewards> v;
    /// Set once granted; a granted item is never granted again.
    bool rewarded = false;
};

}  // namespace dusk::game
