/*
 * Copies a reward into the card and writes its icon, title and badge. A tap only reaches
 * onActivate: the card does not mark itself, so its owner must answer with SetActive.
 */
#include "game/UI/UIRewardCell.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/UI/HudText.h"

namespace dusk::game {

void UIRewardCell::Setup(const RewardItem& item) {
    rewardItem = item;
    // The first entry with the reward's id wins; without a match the icon keeps the picture it
    // had.
    if (imageIcon)
        for (const auto& [id, picture] : rewardItemIcons)
            if (id == item.id) {
                imageIcon->sprite = picture;
                break;
            }
    if (textTitle) textTitle->SetText(Tr(item.title));
    if (textBadge) textBadge->SetText(Tr(item.badge, Money(item.amount)));
}

void UIRewardCell::Activate() {
    if (onActivate) onActivate(*this);
}

void UIRewardCell::SetActive(bool active) {
    _active = active;
    if (check) check->SetActive(active);
}

void UIRewardCell::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["id"] = rewardItem.id;
    out["amount"] = rewardItem.amount;
    out["title"] = textTitle ? textTitle->Text() : "";
    out["badge"] = textBadge ? textBadge->Text() : "";
    out["selected"] = _active;
}

}  // namespace dusk::game
