#pragma once
// The one place currencies are earned, tested and spent. Amounts live in the
// save record (DataManager::Instance->data); every change is announced:
// "Wallet.Update" for any add or spend, "Wallet.Bones" / "Wallet.Bolts" /
// "Wallet.Badges" when an amount was added, "Library.Upgrade" (bool) after
// badges change. Spends never take more than the player has; only an add of a
// negative amount can make a currency negative. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Data/Cost.h"

namespace dusk::game {

class WalletManager : public Component {
public:
    static inline Ref<WalletManager> Instance;

    /// Energy points available in the current run; not saved. The power-up bar sets it
    /// to 0 when it is switched on; activating a power-up subtracts its energy.
    int energy = 0;

    /// bones += amount; "Wallet.Update", and "Wallet.Bones" when amount > 0.
    void AddBones(float amount);
    /// bolts += amount; "Wallet.Update", and "Wallet.Bolts" when amount > 0.
    void AddBolts(float amount);
    /// badges += amount; "Wallet.Update" and "Wallet.Badges" whatever the sign, then
    /// CanAffordLibraryUpgrade().
    void AddBadges(float amount);

    /// amount ≤ the player's bones.
    bool HasBones(float amount) const;
    bool HasBolts(float amount) const;
    bool HasBadges(float amount) const;

    /// Subtracts and raises "Wallet.Update" when HasBones(amount); otherwise nothing.
    void SpendBones(float amount);
    void SpendBolts(float amount);
    void SpendBadges(float amount);

    bool CanAfford(const Cost& cost) const;
    /// Spends each currency with its own test (three "Wallet.Update"); test CanAfford first.
    void Spend(const Cost& cost);
    /// Raises "Library.Upgrade" with whether some library upgrade below its top level
    /// is affordable now.
    void CanAffordLibraryUpgrade();

    /// The energy bar's clock: while energy is below settings.energyBarCellsMax, adds
    /// `deltaTime` (scaled seconds) and, once settings.newEnergyEverySeconds is reached,
    /// gains one point and restarts from 0. True when a point was gained.
    bool AccumulateEnergy(float deltaTime);
    /// Energy 0 and the accumulator restarted (the bar switching on at a run's start).
    void ResetEnergy();
    /// Seconds accumulated towards the next energy point.
    float EnergyTimer() const { return _energyTimer; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    float _energyTimer = 0.0f;
};

}  // namespace dusk::game
