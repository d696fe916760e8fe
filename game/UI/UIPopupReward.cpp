/*
 * Announces one received reward, then moves on to the next. Both Setup overloads call Open, which
 * shows the popup and blanks its state, then pick one decoration with ShowOnly and one title with
 * SetTitle; SetupTimeReward takes its own steps instead of Open. The title is kept as a key and a
 * value, so RefreshTexts can build it again. A tap on the shade calls Close, and Hide asks
 * PopupManager for the next reward.
 */
#include "game/UI/UIPopupReward.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Misc.h"
#include "game/Managers/PopupManager.h"
#include "game/UI/HudStyle.h"
#include "game/UI/HudText.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UIPopupFade.h"

namespace dusk::game {

namespace {

std::string Whole(float v) {
    return Money(v);
}

}  // namespace

UIPopupReward& UIPopupReward::Build(GameObject& root) {
    using namespace hud;
    World::Batch batch(root.GetWorld());
    MakeRoot(root, 420);
    UIPopupFade::AddTo(root);
    auto& popup = root.AddComponent<UIPopupReward>();
    UIBuilder ui(root);
    // The shade takes every press: a tap anywhere closes the announcement.
    Button& shade = ui.AddButton("RewardShade", UIRect::Fill(), Color::FromRgba8(0, 0, 0, 150));
    shade.onClick.AddListener([self = Ref<UIPopupReward>(&popup)] {
        if (self) self->Close();
    });
    popup.closeButton = &shade;
    Image& panel = ui.AddImage("Panel", UIRect::At({0.5f, 0.55f}, {820, 760}), kPanel, "ui/panel");
    UIBuilder in(panel.GetGameObject());
    popup.textHeader = &in.AddLabel("Header", UIRect::At({0.5f, 1}, {740, 120}, {0, -40}),
                                    {.fontSize = 72, .color = kPanelEdge, .bestFit = true});
    GameObject& decorations = in.AddElement("Decoration", UIRect::At({0.5f, 0.55f}, {300, 300}));
    UIBuilder deco(decorations);
    Image& gold = deco.AddImage("Gold", UIRect::Fill(), Color::White(), "hud/icon_bones");
    gold.preserveAspect = true;
    // icon is the gold picture's image, whose sprite SetupTimeReward swaps for the speed icon.
    popup.icon = &gold;
    popup.imageGoldObject = &gold.GetGameObject();
    auto picture = [&deco](const char* name, const char* sprite) {
        Image& image = deco.AddImage(name, UIRect::Fill(), Color::White(), sprite);
        image.preserveAspect = true;
        return &image.GetGameObject();
    };
    popup.imageGemsObject = picture("Gems", "hud/icon_bolts");
    popup.imageWorkersObject = picture("Workers", "hud/icon_population");
    popup.imageLibraryObject = picture("Library", "hud/icon_badges");
    popup.textTitle = &in.AddLabel("Title", UIRect::At({0.5f, 0}, {740, 130}, {0, 150}),
                                   {.fontSize = 70, .color = kInk, .bestFit = true});
    popup.textTap = &in.AddLabel("Tap", UIRect::At({0.5f, 0}, {700, 70}, {0, 40}),
                                 {.fontSize = 40, .color = kPanelEdge, .bestFit = true});
    root.SetActive(false);
    return popup;
}

// Clears the key before RefreshTexts, which then writes the header and tap texts but skips the
// title. All decorations end up off, so a reward with no positive amount shows none.
void UIPopupReward::Open() {
    Show();
    _titleKey.clear();
    _titleValue.clear();
    RefreshTexts();
    ShowOnly(nullptr);
}

// A null argument turns all four off, as no live decoration equals it.
void UIPopupReward::ShowOnly(GameObject* decoration) {
    for (GameObject* d : {imageGoldObject.Get(), imageGemsObject.Get(), imageWorkersObject.Get(),
                          imageLibraryObject.Get()})
        if (d) d->SetActive(d == decoration);
}

void UIPopupReward::SetTitle(const char* key, const std::string& value) {
    _titleKey = key;
    _titleValue = value;
    if (textTitle) textTitle->SetText(Tr(_titleKey, _titleValue));
}

// Only the first positive field in the order badge, bolts, bones, workers is announced. With badge
// 0, bolts 20 and bones 100 the gems picture and 20 are shown, and the bones are left out.
void UIPopupReward::Setup(const RewardData& reward) {
    Open();
    if (reward.badge > 0) {
        ShowOnly(imageLibraryObject.Get());
        SetTitle("popup.books", std::to_string(reward.badge));
    } else if (reward.bolts > 0) {
        ShowOnly(imageGemsObject.Get());
        SetTitle("popup.gems", Whole(reward.bolts));
    } else if (reward.bones > 0) {
        ShowOnly(imageGoldObject.Get());
        // Puts the bones sprite back, since an earlier time boost leaves the speed icon on this
        // image.
        if (icon) icon->sprite = "hud/icon_bones";
        SetTitle("popup.gold", Whole(reward.bones));
    } else if (reward.workers > 0) {
        ShowOnly(imageWorkersObject.Get());
        SetTitle("popup.workers", std::to_string(reward.workers));
    }
}

void UIPopupReward::Setup(const Cost& reward) {
    Open();
    if (reward.bolts > 0) {
        ShowOnly(imageGemsObject.Get());
        SetTitle("popup.gems", Whole(reward.bolts));
    } else if (reward.bones > 0) {
        ShowOnly(imageGoldObject.Get());
        SetTitle("popup.gold", Whole(reward.bones));
    }
}

void UIPopupReward::SetupTimeReward() {
    Show();
    ShowOnly(imageGoldObject.Get());
    if (icon) icon->sprite = "hud/icon_speed";
    if (textHeader) textHeader->SetText(Tr("main.time_boost"));
    const SettingsData* settings = CurrentData::Settings();
    // Without settings the duration falls back to 0.
    const int duration = settings ? settings->timeSpeedDuration : 0;
    // An empty key makes RefreshTexts leave this composed title alone, as it could not be rebuilt
    // from one key and value.
    _titleKey.clear();
    if (textTitle) textTitle->SetText("+ " + Misc::ToTime(duration, false) + " " + Tr("main.mins"));
}

void UIPopupReward::RefreshTexts() {
    // Translated from the keys, never from the shown text, so every language change reaches them.
    if (textTap) textTap->SetText(Tr(kTapKey));
    if (textHeader) textHeader->SetText(Tr(kHeaderKey));
    if (textTitle && !_titleKey.empty()) textTitle->SetText(Tr(_titleKey, _titleValue));
}

void UIPopupReward::PlayOpenSound() {
    PlaySound(kShowSound);
}

// The base Hide runs first: GiveNextReward may lead to another Setup, whose Show has to come after
// this hide, not before it.
void UIPopupReward::Hide() {
    UIPopup::Hide();
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->GiveNextReward();
}

// Reads the decorations' own active flags, which stay set after a hide, hence the IsOpen test
// first. A time boost reports "gold", since it borrows that picture.
std::string UIPopupReward::Decoration() const {
    if (!IsOpen()) return "";
    auto on = [](const Ref<GameObject>& o) { return o && o->ActiveSelf(); };
    if (on(imageLibraryObject)) return "library";
    if (on(imageGemsObject)) return "gems";
    if (on(imageGoldObject)) return "gold";
    if (on(imageWorkersObject)) return "workers";
    return "";
}

void UIPopupReward::Describe(nlohmann::json& out) const {
    UIPopup::Describe(out);
    out["decoration"] = Decoration();
    out["title"] = textTitle ? textTitle->Text() : "";
    out["header"] = textHeader ? textHeader->Text() : "";
    out["tap"] = textTap ? textTap->Text() : "";
}

}  // namespace dusk::game
