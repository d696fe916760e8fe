/*
 * Answers lookups by walking the upgrade table from its start on each call. The table is fetched
 * anew each time and no pointer to it is kept here, so the component has no cache to refresh when
 * the document changes. The returned pointers lead into the table itself: a caller that writes
 * through one changes the document's own line.
 */
#include "game/Managers/UpgradeManager.h"

#include <nlohmann/json.hpp>

#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

std::vector<UpgradeData>* Upgrades() {
    return CurrentData::Table(&GameData::upgrades);
}

}  // namespace

void UpgradeManager::Awake() {
    SetupSingleton(this, Instance, false);
}

// Unlike the two category lookups, this one also returns a disabled line. A line without an id is
// passed over.
UpgradeData* UpgradeManager::GetUpgrade(std::string_view name) const {
    if (std::vector<UpgradeData>* upgrades = Upgrades())
        for (UpgradeData& upgrade : *upgrades)
            if (upgrade.id && *upgrade.id == name) return &upgrade;
    return nullptr;
}

std::vector<UpgradeData*> UpgradeManager::GetUpgrades(std::string_view category) const {
    std::vector<UpgradeData*> out;
    if (std::vector<UpgradeData>* upgrades = Upgrades())
        for (UpgradeData& upgrade : *upgrades)
            if (upgrade.enabled && upgrade.category && *upgrade.category == category)
                out.push_back(&upgrade);
    return out;
}

bool UpgradeManager::AnyUpgrade(std::string_view category,
                                const std::function<bool(UpgradeData&)>& test) const {
    // Stops at the first line that passes, so `test` may see only some of the category.
    if (std::vector<UpgradeData>* upgrades = Upgrades())
        for (UpgradeData& upgrade : *upgrades)
            if (upgrade.enabled && upgrade.category && *upgrade.category == category &&
                test(upgrade))
                return true;
    return false;
}

void UpgradeManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    const std::vector<UpgradeData>* upgrades = Upgrades();
    out["upgrades"] = upgrades ? upgrades->size() : 0;
}

}  // namespace dusk::game
