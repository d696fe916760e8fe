#pragma once
// One card of the reward menu: the reward's icon, name and amount, and a check
// mark while it is the selected card. A tap selects it.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Managers/RewardItem.h"

namespace dusk {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIRewardCell : public Component {
public:
    Ref<Label> textTitle;
    Ref<Label> textBadge;
    Ref<Image> imageIcon;
    /// The check mark ("Active").
    Ref<GameObject> check;
    Ref<Button> button;
    /// Reward kind → icon picture.
    std::vector<std::pair<std::string, std::string>> rewardItemIcons;
    RewardItem rewardItem;
    /// Called with this cell when it is tapped (the menu selects it).
    std::function<void(UIRewardCell&)> onActivate;

    void Setup(const RewardItem& item);
    /// The tap on the card.
    void Activate();
    /// Shows or hides the check mark.
    void SetActive(bool active);
    bool IsActiveCell() const { return _active; }

    void Describe(nlohmann::json& out) const override;

private:
    bool _active = false;
};

}  // namespace dusk::game
