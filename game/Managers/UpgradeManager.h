#pragma once
// Finds the configured upgrade lines of the document in force, by id or by
// category. The lines themselves (UpgradeData) carry the level arithmetic.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Data/UpgradeData.h"

namespace dusk::game {

class UpgradeManager : public Component {
public:
    static inline Ref<UpgradeManager> Instance;

    /// The first line of gameData.upgrades with that id; nullptr when there is none (or
    /// no document yet). Valid while the document in force stays.
    UpgradeData* GetUpgrade(std::string_view name) const;
    /// The enabled lines of that category, in document order.
    std::vector<UpgradeData*> GetUpgrades(std::string_view category) const;
    /// Whether an enabled line of that category passes `test`; allocates nothing, as the
    /// wallet asks on every change of its balance.
    bool AnyUpgrade(std::string_view category, const std::function<bool(UpgradeData&)>& test) const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
};

}  // namespace dusk::game
