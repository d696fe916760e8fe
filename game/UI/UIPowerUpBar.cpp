/*
 * Builds the power-up bar's object tree and keeps it in step with the wallet's energy and the
 * equipped power-ups. Build wires the fixed parts and leaves the card and cell containers empty;
 * OnEnable fills them from templates, then calls UpdateDisplay. From then on Update advances the
 * wallet's energy clock each frame and draws the share of the cell being filled, while
 * UpdateDisplay redraws text, badge and cells when energy changes. The energy value lives in the
 * wallet, and _energyCells and _cards hold only references to the current objects.
 */
#include "game/UI/UIPowerUpBar.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/CurrentData.h"
#include "game/Data/GameData.h"
#include "game/Data/PowerUpData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/WalletManager.h"
#include "game/Powerups/PowerUp.h"
#include "game/UI/HudStyle.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/Translator.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UIEnergyCell.h"

namespace dusk::game {

namespace {

using namespace hud;

// Above the HUD (20), under the popups.
constexpr int kBarOrder = 21;
// Sizes are in canvas units. A card's size is used both by the empty card's template and by
// ReplaceCards, which sets it again on each card it places.
constexpr float kCardWidth = 196.0f;
constexpr float kCardHeight = 236.0f;
constexpr float kCardGap = 12.0f;
// The row of cells keeps this width whatever their number; ReplaceCells divides it among them.
constexpr float kCellsWidth = 760.0f;
constexpr float kCellsHeight = 46.0f;
constexpr float kCellGap = 6.0f;
// A broken configuration must not build thousands of cells.
constexpr int kMaxCells = 40;

}  // namespace

UIPowerUpBar& UIPowerUpBar::Build(GameObject& root) {
    World::Batch batch(root.GetWorld());
    UIBuilder::MakeCanvas(root, kBarOrder);
    auto& bar = root.AddComponent<UIPowerUpBar>();
    UIBuilder ui(root);
    Image& panel = ui.AddImage("Panel", UIRect::At({0.5f, 0}, {1060, 340}, {0, 16}),
                               kBarDark.WithAlpha(1.0f), "ui/panel");
    UIBuilder inside(panel.GetGameObject());

    GameObject& energy = inside.AddElement("Energy", UIRect::At({0.5f, 1}, {1020, 70}, {0, -12}));
    UIBuilder row(energy);
    row.AddImage("Icon", UIRect::At({0, 0.5f}, {64, 64}), Color::White(), "hud/icon_energy")
        .preserveAspect = true;
    bar.textEnergy = &row.AddLabel("TextEnergy", UIRect::At({0, 0.5f}, {70, 60}, {66, 0}),
                                   {.fontSize = 48, .color = kCyan, .bestFit = true});
    bar.energyContainer =
        &row.AddElement("Cells", UIRect::At({0, 0.5f}, {kCellsWidth, kCellsHeight}, {144, 0}));
    Image& badge = row.AddImage("MaxEnergy", UIRect::At({1, 0.5f}, {104, 56}), kAmber, "ui/button");
    UIBuilder(badge.GetGameObject())
        .AddLabel("Text", UIRect::Fill({-12, -8}), {.fontSize = 36, .color = kInk, .bestFit = true})
        .GetGameObject()
        .AddComponent<Translator>(Translator::Definition{.textString = "main.max"});
    bar.maxEnergyBadge = &badge.GetGameObject();
    badge.GetGameObject().SetActive(false);

    // Wide enough for five cards and four gaps: 5 × 196 + 4 × 12 = 1028, inside the 1060 of the
    // panel. Another slot count needs another width here.
    bar.cardsContent = &inside.AddElement(
        "Cards", UIRect::At({0.5f, 0}, {5 * kCardWidth + 4 * kCardGap, kCardHeight}, {0, 14}));
    root.SetActive(false);  // shown for a run by the power-up manager
    return bar;
}

// No PowerUpBarCard is added to this tree, so the slot it fills has no card to find or set up.
void UIPowerUpBar::BuildEmptyCard(GameObject& root) {
    root.AddComponent<RectTransform>().Anchor({0, 0.5f}, {kCardWidth, kCardHeight});
    auto& back = root.AddComponent<Image>();
    back.color = kLockedVeil;
    back.sprite = "ui/panel";
}

UIEnergyCell& UIPowerUpBar::BuildEnergyCell(GameObject& root) {
    World::Batch batch(root.GetWorld());
    // The width of 70 is provisional: ReplaceCells overwrites it with the share that fits the
    // configured number of cells.
    root.AddComponent<RectTransform>().Anchor({0, 0.5f}, {70, kCellsHeight});
    auto& cell = root.AddComponent<UIEnergyCell>();
    UIBuilder ui(root);
    ui.AddImage("Back", UIRect::Fill(), kInk, "ui/progress_frame");
    Image& fill = ui.AddImage("Fill", UIRect::Fill({-10, -10}), kCyan);
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0.0f;
    fill.color.a = 0.55f;  // a cell on its way is paler than a full one
    cell.imageFill = &fill;
    Image& full = ui.AddImage("Full", UIRect::Fill({-10, -10}), kCyan);
    full.GetGameObject().SetActive(false);
    cell.full = &full.GetGameObject();
    return cell;
}

// An energy change announced by this event redraws the bar even when it did not come from Update.
void UIPowerUpBar::Awake() {
    Listen(*this, Events::WalletEnergy, &UIPowerUpBar::UpdateDisplay);
}

void UIPowerUpBar::OnEnable() {
    // Must come before UpdateDisplay below, or the new bar would first show the energy left from
    // the last run.
    if (WalletManager* wallet = WalletManager::Instance.Get()) wallet->ResetEnergy();
    if (maxEnergyBadge) {
        // Shown and hidden at once: the badge's first showing (its translator's
        // listener) is set up now, not in the frame the energy first fills up.
        maxEnergyBadge->SetActive(true);
        maxEnergyBadge->SetActive(false);
        PrepareBadgePicture();
    }
    // Both containers are refilled before UpdateDisplay, which sets up the cells found in
    // _energyCells; run earlier, it would miss the new ones.
    ReplaceCards();
    ReplaceCells();
    UpdateDisplay();
}

// Needs maxEnergyBadge to be set, which OnEnable checks before the call. If the picture, its rect
// or the render service is missing, it does nothing.
void UIPowerUpBar::PrepareBadgePicture() {
    const Image* badge = maxEnergyBadge->GetComponent<Image>();
    const RectTransform* rect = maxEnergyBadge->GetComponent<RectTransform>();
    RenderService* render = GetWorld().GetService<RenderService>();
    if (!badge || !rect || !render || badge->sprite.empty()) return;
    // Made at the size it is drawn now, not in the battle frame the energy first fills up.
    const RectF at = rect->ScreenRect();
    render->Textures().Get(badge->sprite, at.w, at.h);
}

// The configured cell count held within 0 to kMaxCells: 60 gives 40 and a warning, -3 gives 0, and
// so do missing settings.
int UIPowerUpBar::CellCount() {
    const SettingsData* settings = CurrentData::Settings();
    const int n = settings ? settings->energyBarCellsMax : 0;
    if (n > kMaxCells) {
        Log::Warning("PowerUpBar", "energy_bar_cells_max {} is past {}; showing {} cells", n,
                     kMaxCells, kMaxCells);
        return kMaxCells;
    }
    return std::max(n, 0);
}

void UIPowerUpBar::Clear(GameObject* container) {
    if (!container) return;
    // Out of sight now: the destroy waits for the end of the frame.
    for (GameObject* child : container->Children()) {
        child->SetActive(false);
        GetWorld().Destroy(child);
    }
}

// Leaves one entry in _cards per slot, null for an empty one, so that an index into _cards is a
// slot number. Without a container the list ends up empty.
void UIPowerUpBar::ReplaceCards() {
    GameObject* content = cardsContent.Get();
    Clear(content);
    _cards.clear();
    if (!content) return;
    GameData* game = CurrentData::Document();
    const SaveData* save = CurrentData::Save();
    // Pointers into the document's own list, not copies.
    std::vector<PowerUpData*> equipped;
    if (game && game->powerUps)
        for (PowerUpData& p : *game->powerUps)
            if (p.IsOwned() && p.IsEquiped()) equipped.push_back(&p);
    // The first run of a player with a single power-up keeps its card for the tutorial.
    const bool force = equipped.size() == 1 && save && save->highestWave == 1;
    for (int slot = 0; slot < PowerUpData::kSlots; ++slot) {
        PowerUpData* data = nullptr;
        // When two equipped power-ups claim the same slot, the later one in the list wins. One
        // whose index lies outside the slots gets no card.
        for (PowerUpData* p : equipped)
            if (p->GetIndex() == slot) data = p;
        const std::string& name = data ? powerUpBarCardPrefab : powerUpBarCardEmptyPrefab;
        GameObject* object = GetWorld().Instantiate(name, content);
        PowerUpBarCard* card = object ? object->GetComponent<PowerUpBarCard>() : nullptr;
        if (!object) {
            Log::Warning("PowerUpBar", "no template '{}'; slot {} stays empty", name, slot);
        } else if (auto* rt = object->GetComponent<RectTransform>()) {
            // Slots are placed by number, from the left edge: slot 2 starts at 2 × (196 + 12) =
            // 416.
            rt->Anchor({0, 0.5f}, {kCardWidth, kCardHeight},
                       {static_cast<float>(slot) * (kCardWidth + kCardGap), 0});
        }
        if (card) {
            card->Setup(data, force);
            object->SetName("PowerUpCard_" + data->id.value_or(""));
        }
        // Added even when the template failed or the slot is empty, or later slots would move down
        // in _cards.
        _cards.emplace_back(data ? card : nullptr);
    }
}

void UIPowerUpBar::ReplaceCells() {
    GameObject* container = energyContainer.Get();
    Clear(container);
    _energyCells.clear();
    if (!container) return;
    const int n = CellCount();
    // The cells and the gaps between them fill the container exactly: 10 cells are (760 - 9 × 6) /
    // 10 = 70.6 wide each. The check on n avoids dividing by zero.
    const float width = n > 0 ? (kCellsWidth - kCellGap * static_cast<float>(n - 1)) / n : 0.0f;
    for (int i = 0; i < n; ++i) {
        GameObject* object = GetWorld().Instantiate(energyPrefab, container);
        UIEnergyCell* cell = object ? object->GetComponent<UIEnergyCell>() : nullptr;
        if (!cell) {
            Log::Warning("PowerUpBar", "no energy cell template '{}'", energyPrefab);
            // Every cell comes from the same template, so the loop stops at the first failure
            // instead of warning once per cell.
            return;
        }
        if (auto* rt = object->GetComponent<RectTransform>())
            rt->Anchor({0, 0.5f}, {width, kCellsHeight},
                       {static_cast<float>(i) * (width + kCellGap), 0});
        _energyCells.emplace_back(cell);
    }
}

void UIPowerUpBar::Update() {
    WalletManager* wallet = WalletManager::Instance.Get();
    const SettingsData* settings = CurrentData::Settings();
    if (!wallet || !settings) return;
    const int cells = static_cast<int>(_energyCells.size());
    // Once every cell is full the energy clock is no longer advanced from here. With no cells it
    // does not run at all.
    if (wallet->energy >= cells) return;
    // On true the whole bar is redrawn, and the next cell's share waits for the next frame.
    if (wallet->AccumulateEnergy(Time::DeltaTime())) {
        UpdateDisplay();
        return;
    }
    const float interval = settings->newEnergyEverySeconds;
    // The energy is also the index of the cell being filled: at 3, cells 0 to 2 are full and cell
    // 3 is on its way. With 1.5 of 2 seconds gone it shows 0.75. The bounds are tested again
    // because the wallet has run since the first check, and a zero interval must not be divided
    // by.
    if (wallet->energy >= 0 && wallet->energy < cells && interval > 0.0f)
        if (UIEnergyCell* cell = _energyCells[static_cast<size_t>(wallet->energy)].Get())
            cell->SetFill(std::min(wallet->EnergyTimer() / interval, 1.0f));
}

void UIPowerUpBar::UpdateDisplay() {
    const WalletManager* wallet = WalletManager::Instance.Get();
    // Without a wallet the bar shows 0 and empty cells.
    const int energy = wallet ? wallet->energy : 0;
    if (textEnergy) textEnergy->SetText(std::to_string(energy));
    const SettingsData* settings = CurrentData::Settings();
    if (maxEnergyBadge)
        maxEnergyBadge->SetActive(settings && energy >= settings->energyBarCellsMax);
    // Cell i is full when i is below the energy, so an energy of 3 fills cells 0, 1 and 2.
    for (size_t i = 0; i < _energyCells.size(); ++i)
        if (UIEnergyCell* cell = _energyCells[i].Get()) cell->Setup(static_cast<int>(i) < energy);
}

// Empty slots are null entries and are passed over, as is a card whose power-up or data is not
// set.
PowerUpBarCard* UIPowerUpBar::FindCard(const std::string& id) const {
    for (const Ref<PowerUpBarCard>& card : _cards)
        if (card && card->GetPowerUp() && card->GetPowerUp()->powerUpData &&
            card->GetPowerUp()->powerUpData->id == id)
            return card.Get();
    return nullptr;
}

void UIPowerUpBar::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    // Counts filled slots only, since _cards also holds a null entry for each empty one.
    out["cards"] = static_cast<int>(
        std::count_if(_cards.begin(), _cards.end(), [](const auto& c) { return bool(c); }));
    out["cells"] = static_cast<int>(_energyCells.size());
}

}  // namespace dusk::game
