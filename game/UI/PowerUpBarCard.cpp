/*
 * Shows one power-up as a card, works out whether it can be used and hands a tap to
 * PowerUpManager. Build makes the widgets, Setup fills the slot, and Refresh turns energy,
 * buildings and the running state into the flags that the veil, the button and IsDisabled share.
 * Refresh runs each frame and on the wallet's energy event. Tap doesn't rely on those flags but
 * asks WhyNot, which works everything out again. The card passes its PowerUp object to the manager
 * and reads from its activated field whether it is running. The tutorial hooks are optional and
 * tested before each call.
 */
#include "game/UI/PowerUpBarCard.h"

#include <fmt/format.h>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Data/PowerUpData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Powerups/PowerUp.h"
#include "game/UI/HudStyle.h"
#include "game/UI/HudText.h"
#include "game/UI/UIBuilder.h"

namespace dusk::game {

namespace {

constexpr float kFinishWait = 0.1f;
constexpr float kTargetWait = 0.15f;

// The list's length isn't enough: a Ref whose object is gone tests false, so a list of such
// entries counts as having nothing left.
template <class T>
bool AnyLeft(const std::vector<Ref<T>>& list) {
    for (const Ref<T>& ref : list)
        if (ref) return true;
    return false;
}

// An empty slot and data without an id both give "", which matches none of the ids compared in
// FindRequirement.
std::string IdOf(const PowerUpData* data) {
    return data ? data->id.value_or("") : std::string();
}

}  // namespace

PowerUpBarCard& PowerUpBarCard::Build(GameObject& root) {
    using namespace hud;
    World::Batch batch(root.GetWorld());
    root.AddComponent<RectTransform>().Anchor({0, 0.5f}, {196, 236});
    // The card's whole rect takes the tap; what is drawn on it lets the press through.
    auto& hit = root.AddComponent<Image>();
    hit.color = Color::White().WithAlpha(0.0f);
    auto& card = root.AddComponent<PowerUpBarCard>();
    card.button = &root.AddComponent<Button>();
    // The listener holds a Ref, not a plain pointer, so a click that arrives after the card has
    // gone does nothing.
    card.button->onClick.AddListener([self = Ref<PowerUpBarCard>(&card)] {
        if (self) self->Tap();
    });
    UIBuilder ui(root);
    // Added before the face, so it lies behind it. Being 14 units larger in each direction, it
    // shows as an amber edge 7 units wide while the power-up runs.
    Image& frame = ui.AddImage("ActiveFrame", UIRect::Fill({14, 14}), kAmber);
    frame.GetGameObject().SetActive(false);
    card.activeFrame = &frame.GetGameObject();
    Image& face = ui.AddImage("Face", UIRect::Fill(), kPanel, "ui/button");
    UIBuilder inside(face.GetGameObject());
    card.iconBackground = &inside.AddImage(
        "IconBackground", UIRect::At({0.5f, 1}, {150, 150}, {0, -10}), Color::White());
    card.iconBackground->preserveAspect = true;
    UIBuilder iconArea(card.iconBackground->GetGameObject());
    card.icon = &iconArea.AddImage("Icon", UIRect::Fill({-30, -30}), Color::White());
    card.icon->preserveAspect = true;
    Image& progress = iconArea.AddImage("Progress", UIRect::Fill(), kInk.WithAlpha(0.45f));
    progress.type = Image::Type::Filled;
    progress.fillMethod = Image::FillMethod::Radial360;
    progress.fillOrigin = 2;
    progress.GetGameObject().SetActive(false);
    card.progressImage = &progress;
    card.nameText = &inside.AddLabel("Name", UIRect::At({0.5f, 0}, {186, 36}, {0, 40}),
                                     {.fontSize = 30, .color = kInk, .bestFit = true});
    Image& price = inside.AddImage("Cost", UIRect::At({0.5f, 0}, {120, 40}, {0, 2}), kBarDark);
    UIBuilder pill(price.GetGameObject());
    pill.AddImage("Icon", UIRect::At({0, 0.5f}, {36, 36}, {6, 0}), Color::White(),
                  "hud/icon_energy")
        .preserveAspect = true;
    card.priceText = &pill.AddLabel("Price", UIRect::At({1, 0.5f}, {70, 36}, {-8, 0}),
                                    {.fontSize = 32, .color = kCyan, .bestFit = true});
    card.cost = &price.GetGameObject();
    // Added after the face so that it covers the picture, name and price. It takes no raycasts,
    // which leaves the tap to the root's image.
    Image& veil = ui.AddImage("Disabled", UIRect::Fill(), kLockedVeil, "ui/button");
    veil.raycastTarget = false;
    card.disabledVeil = &veil.GetGameObject();
    card.textNeedsBuilding = &UIBuilder(veil.GetGameObject())
                                  .AddLabel("NeedsBuilding", UIRect::Fill({-20, -40}),
                                            {.fontSize = 40, .color = kIvory, .bestFit = true});
    card.textNeedsBuilding->GetGameObject().SetActive(false);
    return card;
}

// Makes a new PowerUp instead of resetting the old one, so an earlier one still held elsewhere
// keeps its state. Null data makes an empty slot. Until the first Setup, Refresh returns at once
// and WhyNot refuses taps.
void PowerUpBarCard::Setup(PowerUpData* data, bool force) {
    _powerUp = std::make_shared<PowerUp>();
    _powerUp->powerUpData = data;
    forceDisable = force;
    duration = 0.0f;
    Show();
}

// Called from Setup only, not from Refresh: a change to the data's name or energy shows after the
// next Setup. An empty slot hides its pictures and price and clears both texts.
void PowerUpBarCard::Show() {
    const PowerUpData* data = _powerUp ? _powerUp->powerUpData : nullptr;
    const std::string id = IdOf(data);
    if (cost) cost->SetActive(data != nullptr);
    if (iconBackground) {
        iconBackground->sprite = kBackgroundPrefix + id;
        iconBackground->GetGameObject().SetActive(data != nullptr);
    }
    if (icon) {
        icon->sprite = kIconPrefix + id;
        icon->GetGameObject().SetActive(data != nullptr);
    }
    if (nameText) nameText->SetText(data ? Tr(data->name) : std::string());
    if (priceText) priceText->SetText(data ? std::to_string(data->energy) : std::string());
}

int PowerUpBarCard::Price() const {
    return _powerUp && _powerUp->powerUpData ? _powerUp->powerUpData->energy : 0;
}

int PowerUpBarCard::Energy() {
    const WalletManager* wallet = WalletManager::Instance.Get();
    return wallet ? wallet->energy : 0;
}

// Returns the translation key of the missing building's text, or nullptr if nothing is missing,
// which is also the answer without a town. WhyNot compares the result with the constants by
// address, so a new requirement must return its constant itself, not a copy of the text.
const char* PowerUpBarCard::FindRequirement() const {
    const std::string id = IdOf(_powerUp ? _powerUp->powerUpData : nullptr);
    const BuildingManager* town = BuildingManager::Instance.Get();
    if (!town) return nullptr;
    // Any hut that still exists is enough here, whereas the nuke below asks for an active one.
    if (id == "fan" && !AnyLeft(town->Huts())) return kNeedsHut;
    // The nuke's launcher stands on a working hut: an unbuilt or ruined one throws nothing.
    if (id == "nuke" && town->GetActiveHuts().empty()) return kNeedsHut;
    if ((id == "molotov" || id == "wall_spikes") && !AnyLeft(town->Walls())) return kNeedsWall;
    if (PowerUp::IsTowerPowerUp(id) && !AnyLeft(town->Towers())) return kNeedsTower;
    return nullptr;
}

bool PowerUpBarCard::BlockedByTowerPowerUp() const {
    const PowerUpManager* manager = PowerUpManager::Instance.Get();
    // A running card is exempt: otherwise a tower power-up would be blocked by the very flag that
    // says one is active.
    if (!manager || !_powerUp || _powerUp->activated) return false;
    return PowerUp::IsTowerPowerUp(IdOf(_powerUp->powerUpData)) && manager->towerPowerupActive;
}

// Reads the three results stored by the last Refresh, so it can lag behind WhyNot within a frame.
bool PowerUpBarCard::IsDisabled() const {
    return !_energyOn || _requirement != nullptr || _blockedByTower;
}

void PowerUpBarCard::Awake() {
    // Energy given or spent between frames (a purchase, the console) counts for a tap at once.
    Listen(*this, Events::WalletEnergy, &PowerUpBarCard::Refresh);
}

void PowerUpBarCard::Refresh() {
    if (!_powerUp) return;
    const bool running = _powerUp->activated;
    // A running power-up counts as affordable even if the wallet is below its price: with a price
    // of 50 and 10 held, the card stays on until the run ends. forceDisable takes this exemption
    // away but doesn't disable a card whose price is covered.
    _energyOn = Energy() >= Price() || (running && !forceDisable);
    _requirement = FindRequirement();
    _blockedByTower = BlockedByTowerPowerUp();
    // Must follow the three assignments above, which IsDisabled reads.
    _powerUp->disabled = IsDisabled();

    if (textNeedsBuilding) {
        textNeedsBuilding->GetGameObject().SetActive(_requirement != nullptr);
        if (_requirement) textNeedsBuilding->SetText(Tr(_requirement));
    }
    // A running card isn't veiled even when disabled, so its progress stays visible; the button
    // still follows disabled alone.
    if (disabledVeil) disabledVeil->SetActive(_powerUp->disabled && !running);
    if (button) button->interactable = !_powerUp->disabled;
    if (activeFrame) activeFrame->SetActive(running);
    if (progressImage) {
        progressImage->GetGameObject().SetActive(running);
        const float total = _powerUp->duration;
        // The share of time left: 0 of 12 seconds gives 1, 3 gives 0.75 and 12 gives 0. The test
        // for a positive total avoids dividing by zero and leaves the fill as it was.
        if (running && total > 0.0f) progressImage->fillAmount = std::fabs(duration / total - 1.0f);
    }
    // Reacts only to the change from too little energy to enough, not to each frame with enough.
    // The old value is stored afterwards, or the change could not be seen.
    if (_energyOn && !_wasEnergyOn) OnBecameEnabled();
    _wasEnergyOn = _energyOn;
}

void PowerUpBarCard::Update() {
    Refresh();
    // Time is counted here and not in Refresh, which wallet events can run several more times in
    // one frame. It is added after drawing, so the first frame of a run shows the full time left.
    if (_powerUp && _powerUp->activated) duration += Time::DeltaTime();
}

// Acts only while the tutorial is at its power-up step. If the settings skip that part, the step
// is finished and forceDisable stays as it was; otherwise the tutorial moves to its next target
// and forceDisable is lifted, which counts from the next Refresh.
void PowerUpBarCard::OnBecameEnabled() {
    if (!tutorial.atExecutePowerUp || !tutorial.atExecutePowerUp()) return;
    const SettingsData* settings = CurrentData::Settings();
    if (settings && settings->tutorialSkipTechnologyTutorial) {
        if (tutorial.finishStep) tutorial.finishStep(kFinishWait);
        return;
    }
    if (tutorial.incTarget) tutorial.incTarget(kTargetWait);
    forceDisable = false;
}

// An empty string means a tap would work. The order decides which reason is given when several
// apply: a missing building is named before a lack of energy. Energy equal to the price is enough.
std::string PowerUpBarCard::WhyNot() const {
    if (!_powerUp || !_powerUp->powerUpData) return "an empty slot";
    if (!GetGameObject().ActiveInHierarchy()) return "no run";
    if (_powerUp->activated) return "already active";
    if (const char* needs = FindRequirement())
        return "requirement missing: " + std::string(needs == kNeedsHut    ? "a hut"
                                                     : needs == kNeedsWall ? "a wall"
                                                                           : "a tower");
    if (BlockedByTowerPowerUp()) return "requirement missing: another tower power-up is active";
    if (Energy() < Price())
        return fmt::format("not enough energy: {} needed, {} held", Price(), Energy());
    return {};
}

void PowerUpBarCard::Tap() {
    // Checked afresh, not from the last frame: a tap may follow a purchase in the same frame.
    if (!WhyNot().empty() || !_powerUp->powerUpData) return;
    // The tutorial step is finished before the power-up starts, while the pointer is reset after
    // it, and that happens outside the tutorial step too.
    if (tutorial.atExecutePowerUp && tutorial.atExecutePowerUp()) {
        if (tutorial.resetSpeed) tutorial.resetSpeed();
        if (tutorial.finishStep) tutorial.finishStep(kFinishWait);
    }
    // Cleared before activation, so a second run doesn't begin with the time counted in the first.
    duration = 0.0f;
    if (PowerUpManager* manager = PowerUpManager::Instance.Get())
        manager->ActivatePowerUp(_powerUp);
    if (tutorial.resetPointer) tutorial.resetPointer();
}

// Reports energy, disabled and requirement as the last Refresh left them, not worked out afresh as
// in WhyNot.
void PowerUpBarCard::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["id"] = IdOf(_powerUp ? _powerUp->powerUpData : nullptr);
    out["energy"] = _energyOn;
    out["active"] = _powerUp && _powerUp->activated;
    out["disabled"] = IsDisabled();
    out["forceDisable"] = forceDisable;
    out["requirement"] = _requirement ? _requirement : "";
    out["duration"] = duration;
}

}  // namespace dusk::game
