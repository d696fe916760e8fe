/*
 * Shows the result of a victory or defeat with up to three reward cards and grants the chosen one.
 * One of two Setup overloads fills the texts and cards and shows the menu; Select moves the
 * choice, _activeCell, between cards. The main button runs Claim and the ad button WatchAd, whose
 * grant arrives through OnWatchedAd. Both ways end in Continue, which closes the menu and lets
 * WaveManager finish the game. _doubleReward decides what each button gives and which label it
 * carries, and _claimed stops a second grant until the next Setup.
 */
#include "game/UI/UIPopupRewardMenu.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/GameData.h"
#include "game/Data/SettingsData.h"
#include "game/Data/VictoryOffers.h"
#include "game/Managers/PopupManager.h"
#include "game/UI/HudState.h"
#include "game/UI/HudStyle.h"
#include "game/UI/HudText.h"
#include "game/UI/Translator.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UIPopupFade.h"
#include "game/UI/UIRewardCell.h"

namespace dusk::game {

namespace {

using namespace hud;

// One entry drawn at random from an ad setting's list, scaled and rounded half to even.
float Draw(const std::optional<std::vector<int>>& list, float modifier) {
    // A missing or empty list gives 0, so the draw below has at least one entry to pick.
    if (!list || list->empty()) return 0.0f;
    const int entry = (*list)[Random::Range(0, static_cast<int>(list->size()))];
    // With a modifier of 1.5, an entry of 5 gives 7.5 and becomes 8, while 3 gives 4.5 and becomes
    // 4.
    return std::nearbyint(static_cast<float>(entry) * modifier);
}

// The sign is put only before positive numbers: Signed("-", 3) is "-3" and Signed("-", 0) is "0".
// A negative n brings its own minus.
std::string Signed(const char* sign, int n) {
    return (n > 0 ? std::string(sign) : std::string()) + std::to_string(n);
}

// Makes one card with its glow, button and labels, and stores them in the cell's fields.
// onActivate is left for Build to set, so the card has no link to the menu here.
UIRewardCell& BuildCell(UIBuilder& row, int index, float x) {
    GameObject& root = row.AddElement("RewardCell" + std::to_string(index),
                                      UIRect::At({0.5f, 0.5f}, {280, 400}, {x, 0}));
    auto& cell = root.AddComponent<UIRewardCell>();
    UIBuilder in(root);
    Image& glow = in.AddImage("Check", UIRect::Fill({28, 28}), kGreen, "ui/panel");
    glow.raycastTarget = false;
    cell.check = &glow.GetGameObject();
    Button& card = in.AddButton("RewardCard" + std::to_string(index), UIRect::Fill(), kPanel);
    card.GetGameObject().GetComponent<Image>()->sprite = "ui/panel";
    card.onClick.AddListener([self = Ref<UIRewardCell>(&cell)] {
        if (self) self->Activate();
    });
    cell.button = &card;
    UIBuilder face(card.GetGameObject());
    cell.imageIcon = &face.AddImage("Icon", UIRect::At({0.5f, 1}, {170, 170}, {0, -30}),
                                    Color::White(), "hud/icon_bones");
    cell.imageIcon->preserveAspect = true;
    cell.textTitle = &face.AddLabel("Title", UIRect::At({0.5f, 0}, {250, 80}, {0, 110}),
                                    {.fontSize = 44, .color = kInk, .bestFit = true});
    cell.textBadge = &face.AddLabel("Badge", UIRect::At({0.5f, 0}, {250, 80}, {0, 24}),
                                    {.fontSize = 56, .color = kPanelEdge, .bestFit = true});
    // Ids that stand for the same reward share a sprite, such as "gold" and "bones".
    cell.rewardItemIcons = {
        {"gold", "hud/icon_bones"},           {"bones", "hud/icon_bones"},
        {"gems", "hud/icon_bolts"},           {"bolts", "hud/icon_bolts"},
        {"civilians", "hud/icon_population"}, {"workers", "hud/icon_population"},
        {"worker_speed", "folk/barrow"},      {"worker_capacity", "folk/barrow_bones"},
        {"tower_range", "hud/build_tower"},   {"tower_hp", "hud/build_tower"},
        {"wall_hp", "hud/build_wall"},
    };
    glow.GetGameObject().SetActive(false);
    return cell;
}

// An offer without a reward yields an item with no id, which RefreshTexts skips. Missing text
// fields become empty, except the badge, which falls back to the pattern "{0}".
RewardItem ItemFrom(const VictoryOffer& offer) {
    RewardItem item;
    if (!offer.reward) return item;
    const VictoryRewards& entry = *offer.reward;
    item.id = entry.id.value_or("");
    item.amount = entry.amount;
    item.title = entry.title.value_or("");
    item.badge = entry.badge.value_or("{0}");
    item.defaultSelected = offer.preselected;
    item.v = entry;
    return item;
}

Label& ButtonLabel(Button& button, const char* name) {
    return UIBuilder(button.GetGameObject())
        .AddLabel(name, UIRect::Fill({-40, -20}),
                  {.fontSize = 64, .color = kIvory, .bestFit = true});
}

}  // namespace

UIPopupRewardMenu& UIPopupRewardMenu::Build(GameObject& root) {
    World::Batch batch(root.GetWorld());
    MakeRoot(root, 400);
    UIPopupFade::AddTo(root);
    auto& menu = root.AddComponent<UIPopupRewardMenu>();
    const Ref<UIPopupRewardMenu> self(&menu);
    UIBuilder ui(root);
    ui.AddImage("Shade", UIRect::Fill(), Color::FromRgba8(0, 0, 0, 170));
    Image& panel = ui.AddImage("Panel", UIRect::At({0.5f, 0.5f}, {980, 1540}), kPanel, "ui/panel");
    UIBuilder in(panel.GetGameObject());

    Image& win = in.AddImage("BannerWin", UIRect::At({0.5f, 1}, {900, 190}, {0, -40}), kGreenDark);
    // This text is translated through its own Translator, as are the captions and the reward
    // title; the lose banner and the button labels rely on RefreshTexts.
    UIBuilder(win.GetGameObject())
        .AddLabel("Text", UIRect::Fill({-40, -20}),
                  {.fontSize = 110, .color = kAmber, .bestFit = true})
        .GetGameObject()
        .AddComponent<Translator>(Translator::Definition{.textString = "victory.title"});
    menu.bannerWin = &win.GetGameObject();
    Image& lose = in.AddImage("BannerLose", UIRect::At({0.5f, 1}, {900, 190}, {0, -40}), kInk);
    menu.textBannerLose = &UIBuilder(lose.GetGameObject())
                               .AddLabel("Text", UIRect::Fill({-40, -20}),
                                         {.fontSize = 60, .color = kIvory, .bestFit = true});
    menu.bannerLose = &lose.GetGameObject();

    GameObject& farmers = in.AddElement("Farmers", UIRect::At({0.5f, 1}, {900, 150}, {0, -250}));
    UIBuilder row(farmers);
    auto half = [&row](const char* name, float x, const char* key, Color color, Ref<Label>& value) {
        GameObject& box = row.AddElement(name, UIRect::At({0.5f, 0.5f}, {430, 150}, {x, 0}));
        UIBuilder b(box);
        b.AddLabel("Caption", UIRect::At({0.5f, 1}, {430, 60}),
                   {.fontSize = 40, .color = kPanelEdge, .bestFit = true})
            .GetGameObject()
            .AddComponent<Translator>(Translator::Definition{.textString = key});
        value = &b.AddLabel("Value", UIRect::At({0.5f, 0}, {430, 84}),
                            {.fontSize = 76, .color = color, .bestFit = true});
    };
    // Boxes 430 wide centred at -225 and 225 span -440 to -10 and 10 to 440, inside the row's 900.
    half("Gained", -225, "victory.farmers_gained", kGreenDark, menu.farmersGainedText);
    half("Lost", 225, "victory.farmers_lost", kRed, menu.farmersLostText);

    Label& title = in.AddLabel("RewardTitle", UIRect::At({0.5f, 1}, {900, 100}, {0, -420}),
                               {.fontSize = 72, .color = kPanelEdge, .bestFit = true});
    title.GetGameObject().AddComponent<Translator>(
        Translator::Definition{.textString = "menu.reward"});
    menu.rewardTitle = &title.GetGameObject();

    GameObject& cards = in.AddElement("Cards", UIRect::At({0.5f, 0.5f}, {940, 440}, {0, -20}));
    UIBuilder cardRow(cards);
    for (int i = 0; i < 3; ++i) {
        // The offsets come out as -305, 0 and 305; with cards 280 wide this leaves 25 between
        // neighbours.
        UIRewardCell& cell = BuildCell(cardRow, i + 1, (i - 1) * 305.0f);
        cell.onActivate = [self](UIRewardCell& c) {
            if (self) self->Select(c);
        };
        menu.rewardCells[i] = &cell;
    }

    Button& claim =
        in.AddButton("ClaimButton", UIRect::At({0.5f, 0}, {560, 150}, {0, 200}), kGreen);
    claim.GetGameObject().GetComponent<Image>()->sprite = "ui/button";
    claim.onClick.AddListener([self] {
        if (self) self->Claim();
    });
    menu.btnClaim = &claim;
    menu.textClaim = &ButtonLabel(claim, "Claim");
    // Lies over the "Claim" label in the same rectangle; UpdateLabels keeps one of the two active.
    // The ad button has the same kind of pair.
    menu.textContinue = &ButtonLabel(claim, "Continue");

    Button& ad = in.AddButton("ClaimAdButton", UIRect::At({0.5f, 0}, {560, 130}, {0, 40}), kAmber);
    ad.onClick.AddListener([self] {
        if (self) self->WatchAd();
    });
    menu.btnClaimAd = &ad;
    menu.textDoubleAd = &ButtonLabel(ad, "Double");
    menu.textClaimAd = &ButtonLabel(ad, "ClaimAd");
    ad.GetGameObject().SetActive(false);
    root.SetActive(false);
    return menu;
}

// Cells whose item has no id are passed over. The lose banner is built from the _savedFarmers kept
// by Setup, so a language change keeps its number.
void UIPopupRewardMenu::RefreshTexts() {
    if (textClaim) textClaim->SetText(Tr("main.claim"));
    if (textContinue) textContinue->SetText(Tr("main.continue"));
    if (textDoubleAd) textDoubleAd->SetText(Tr("main.claim_double"));
    if (textClaimAd) textClaimAd->SetText(Tr("main.claim"));
    if (textBannerLose) textBannerLose->SetText(Tr("lose.title", _savedFarmers));
    for (const Ref<UIRewardCell>& cell : rewardCells)
        if (cell && !cell->rewardItem.id.empty()) cell->Setup(cell->rewardItem);
}

// With _doubleReward set the buttons read "claim" and "claim double", otherwise "continue" and
// "claim". The labels follow what Claim and OnWatchedAd grant, so change them together.
void UIPopupRewardMenu::UpdateLabels() {
    if (textClaim) textClaim->GetGameObject().SetActive(_doubleReward);
    if (textDoubleAd) textDoubleAd->GetGameObject().SetActive(_doubleReward);
    if (textContinue) textContinue->GetGameObject().SetActive(!_doubleReward);
    if (textClaimAd) textClaimAd->GetGameObject().SetActive(!_doubleReward);
}

// Items beyond the third are ignored, and an item with no entry in shown is visible. With two
// items and shown {true, false}, card 1 appears, card 2 is filled but hidden, and card 3 is hidden
// with its old content.
void UIPopupRewardMenu::ShowCells(const std::vector<RewardItem>& items,
                                  const std::vector<bool>& shown) {
    // Drops the choice of the previous showing; if no visible item is preselected, no card is
    // checked and a claim queues nothing.
    _activeCell.Reset();
    for (int i = 0; i < 3; ++i) {
        UIRewardCell* cell = rewardCells[i].Get();
        if (!cell) continue;
        const bool has = i < static_cast<int>(items.size());
        const bool show = has && (i >= static_cast<int>(shown.size()) || shown[i]);
        cell->GetGameObject().SetActive(show);
        if (!has) continue;
        cell->Setup(items[i]);
        // The last preselected card wins, but never a hidden one: the check mark must show.
        if (show && items[i].defaultSelected) _activeCell = cell;
    }
    for (const Ref<UIRewardCell>& c : rewardCells)
        if (c) c->SetActive(c.Get() == _activeCell.Get());
}

// The amounts on the cards already include the modifier. With modifier 2 a drawn 10 shows as 20:
// Claim grants 20 and a watched ad 40. With modifier 1 it shows as 10, the main button only
// continues, and the ad is what grants the 10.
void UIPopupRewardMenu::Setup(float rewardModifier, int civiliansGained, int civiliansLost,
                              bool victory) {
    _claimed = false;
    _victory = victory;
    _doubleReward = rewardModifier > 1.0f;
    CheckAvailableAD();
    if (rewardTitle) rewardTitle->SetActive(true);
    if (farmersLostText) farmersLostText->SetText(Signed("-", civiliansLost));
    if (farmersGainedText) farmersGainedText->SetText(Signed("+", civiliansGained));
    const SettingsData* settings = CurrentData::Settings();
    const AdsSettingsData* ad = settings && settings->adSettings ? &*settings->adSettings : nullptr;
    std::vector<RewardItem> items(3);
    items[0].id = "gold";
    items[0].title = "victory.gold";
    items[1].id = "gems";
    items[1].title = "victory.gems";
    items[1].defaultSelected = true;
    items[2].id = "civilians";
    items[2].title = "victory.civilians";
    if (ad) {
        items[0].amount = Draw(ad->coinRewards, rewardModifier);
        items[1].amount = Draw(ad->boltRewards, rewardModifier);
        items[2].amount = Draw(ad->civilianReward, rewardModifier);
    }
    ShowCells(items, {});
    if (bannerWin) bannerWin->SetActive(victory);
    if (bannerLose) bannerLose->SetActive(!victory);
    const WaveManager* waves = WaveManager::Instance.Get();
    _savedFarmers = waves ? waves->SavedCivilians() : 0;
    UpdateLabels();
    PlaySound("sfx-victory");
    Show();
}

// Takes the cards from the offers WaveManager composes instead of drawing them; with no manager
// the lists stay empty and all three cards are hidden.
void UIPopupRewardMenu::Setup() {
    _claimed = false;
    CheckAvailableAD();
    const int highest = HighestWave();
    if (rewardTitle) rewardTitle->SetActive(highest > 0);
    if (farmersLostText) farmersLostText->SetText("0");
    const WorkerManager* workers = WorkerManager::Instance.Get();
    if (farmersGainedText)
        farmersGainedText->SetText(
            "+" + std::to_string(workers ? workers->GetFarmerCountSpawn(true) : 0));
    std::vector<RewardItem> items;
    std::vector<bool> shown;
    if (WaveManager* waves = WaveManager::Instance.Get())
        for (const VictoryOffer& offer : waves->ComposeVictoryOffers()) {
            // Both lists grow together, so an index means the same offer in each.
            items.push_back(ItemFrom(offer));
            shown.push_back(offer.shown);
        }
    ShowCells(items, shown);
    if (bannerWin) bannerWin->SetActive(true);
    if (bannerLose) bannerLose->SetActive(false);
    UpdateLabels();
    PlaySound("sfx-victory");
    Show();
}

void UIPopupRewardMenu::Select(UIRewardCell& cell) {
    if (!TakesInput()) return;
    _activeCell = &cell;
    for (const Ref<UIRewardCell>& c : rewardCells)
        if (c) c->SetActive(c.Get() == &cell);
    PlaySound("sfx-item-select");
}

void UIPopupRewardMenu::Claim() {
    // Once per showing: a second press before the menu hides grants nothing more.
    if (_claimed || !TakesInput()) return;
    if (_doubleReward)
        GiveRewards(false);
    else
        Continue();
}

// _claimed stays false here, so Claim can still grant the reward until the ad reports back;
// OnWatchedAd then gives nothing if it was already taken.
void UIPopupRewardMenu::WatchAd() {
    if (_claimed || !TakesInput() || !ads.show) return;
    ads.show();
}

void UIPopupRewardMenu::OnWatchedAd() {
    if (_claimed) return;
    GiveRewards(_doubleReward);
}

// available is tested for being set before it is called, so an unwired ad service means no button.
void UIPopupRewardMenu::CheckAvailableAD() {
    const bool offer = HighestWave() > 0 && !interstitial && ads.available && ads.available();
    if (btnClaimAd) btnClaimAd->GetGameObject().SetActive(offer);
}

// Replaces whatever is queued in PopupManager with the chosen card's item. It works on a copy, so
// doubling 20 to 40 does not change the card. With no manager nothing is granted, yet the menu
// still continues.
void UIPopupRewardMenu::GiveRewards(bool doubled) {
    PopupManager* popups = PopupManager::Instance.Get();
    if (popups) {
        popups->rewards.clear();
        if (UIRewardCell* cell = _activeCell.Get(); cell && cell->rewardItem.amount > 0) {
            RewardItem item = cell->rewardItem;
            item.rewarded = false;
            if (doubled) item.amount *= 2;
            popups->rewards.push_back(item);
        }
        popups->GiveRewards();
    }
    Continue();
}

// _claimed is set first, so a press or ad result arriving during the close finds the menu already
// settled.
void UIPopupRewardMenu::Continue() {
    _claimed = true;
    Close();
    if (WaveManager* waves = WaveManager::Instance.Get()) waves->FinishGame();
}

// Hidden cards are left out, so positions in the array need not match card numbers: with card 2
// hidden, the second entry is card 3.
void UIPopupRewardMenu::Describe(nlohmann::json& out) const {
    UIPopup::Describe(out);
    out["double"] = _doubleReward;
    out["claimed"] = _claimed;
    nlohmann::json cells = nlohmann::json::array();
    for (const Ref<UIRewardCell>& c : rewardCells)
        if (c && c->GetGameObject().ActiveSelf())
            cells.push_back({{"id", c->rewardItem.id},
                             {"amount", c->rewardItem.amount},
                             {"selected", c->IsActiveCell()}});
    out["cards"] = cells;
}

}  // namespace dusk::game
