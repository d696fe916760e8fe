#pragma once
// The in-run power-up bar: the five equipped slots as cards and the energy
// cells. The power-up manager switches it on at a run's start; each time it is
// switched on the energy starts at 0 and the cards and cells are made anew from
// their templates. Energy then fills one cell at a time, the cell being filled
// showing its share, through the wallet's energy clock.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class PowerUpBarCard;
class UIEnergyCell;

class UIPowerUpBar : public Component {
public:
    static constexpr const char* kTemplateName = "PowerUpBar";
    static constexpr const char* kEmptyCardTemplate = "PowerUpBarCardEmpty";
    static constexpr const char* kEnergyCellTemplate = "EnergyCell";

    /// Container of the five cards, in slot order.
    Ref<GameObject> cardsContent;
    std::string powerUpBarCardPrefab = "PowerUpBarCard";
    std::string powerUpBarCardEmptyPrefab = kEmptyCardTemplate;
    Ref<GameObject> energyContainer;
    std::string energyPrefab = kEnergyCellTemplate;
    Ref<Label> textEnergy;
    /// Shown while the energy is at its cap.
    Ref<GameObject> maxEnergyBadge;

    /// Makes the bar's tree under `root` (a canvas; hidden) and adds the component.
    static UIPowerUpBar& Build(GameObject& root);
    /// Makes the tree of a slot without a power-up.
    static void BuildEmptyCard(GameObject& root);
    /// Makes the tree of one energy cell and adds its UIEnergyCell.
    static UIEnergyCell& BuildEnergyCell(GameObject& root);

    /// The cards of this run's bar in slot order; none for an empty slot.
    const std::vector<Ref<PowerUpBarCard>>& Cards() const { return _cards; }
    /// The card of power-up `id`, or none when it is not in the bar.
    PowerUpBarCard* FindCard(const std::string& id) const;
    const std::vector<Ref<UIEnergyCell>>& Cells() const { return _energyCells; }

    /// Energy text, cap badge and every cell from the wallet's energy.
    void UpdateDisplay();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ReplaceCards();
    void ReplaceCells();
    /// Asks the texture cache for the cap badge's picture at its drawn size.
    void PrepareBadgePicture();
    static int CellCount();
    void Clear(GameObject* container);

    std::vector<Ref<PowerUpBarCard>> _cards;
    std::vector<Ref<UIEnergyCell>> _energyCells;
};

}  // namespace dusk::game
