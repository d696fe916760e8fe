#pragma once
// The announcement of a reward just received: a header, one decoration for the
// kind (gold, gems, farmers, books) and its amount. A tap anywhere closes it;
// once hidden, the popup manager grants the next reward waiting.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "game/Data/Cost.h"
#include "game/Managers/RewardData.h"
#include "game/UI/UIPopup.h"

namespace dusk {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIPopupReward : public UIPopup {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "RewardPopup";
    static constexpr const char* kTapKey = "main.tap_to_continue";
    static constexpr const char* kHeaderKey = "menu.reward";
    static constexpr const char* kShowSound = "sfx-reward-show";

    Ref<Image> icon;
    Ref<Label> textTitle;
    Ref<Label> textHeader;
    Ref<Label> textTap;
    Ref<GameObject> imageGoldObject;
    Ref<GameObject> imageGemsObject;
    Ref<GameObject> imageWorkersObject;
    Ref<GameObject> imageLibraryObject;
    Ref<Button> closeButton;

    /// Makes the popup's tree under `root` (hidden) and adds the component.
    static UIPopupReward& Build(GameObject& root);

    /// Shows the first component that applies: books, gems, gold, farmers.
    void Setup(const RewardData& reward);
    /// The same for a price-like record: gems, else gold.
    void Setup(const Cost& reward);
    /// A time boost of the setting's duration.
    void SetupTimeReward();

    void PlayOpenSound() override;
    void Hide() override;
    /// The decoration shown: "gold", "gems", "workers", "library" or "".
    std::string Decoration() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void RefreshTexts() override;

private:
    void Open();
    void ShowOnly(GameObject* decoration);
    void SetTitle(const char* key, const std::string& value);

    // The title's key and value, so a language change re-translates it.
    std::string _titleKey;
    std::string _titleValue;
};

}  // namespace dusk::game
