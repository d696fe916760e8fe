#pragma once
// Looks after three things between waves: the income the town earned while the
// app was away (idle income), the moments the player is asked to rate the game,
// and the periodic check that lights the daily-reward marker. Shortly after the
// game scene starts it also raises "Data.Loaded" again when the data was loaded
// earlier (a restart). Listens to "Wave.End" and "Scene.Inited" while enabled;
// offers the idle income to the data manager's focus handling while it exists.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Tower;

class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;

    /// The game manager's seam (game/README.md, "Seams"): the idle income and the
    /// rating prompt call the building manager and popups through it. Unset = no call.
    struct Hooks {
        /// Total capacity of the town's huts (building manager). Unset = 0.
        std::function<int()> totalHutCapacity;
        /// The idle popup, handed the bones earned; it shows itself only above 0.
        std::function<void(int gold)> showIdlePopup;
        /// The rating popup (sends the player to the store page).
        std::function<void()> showRatePopup;
        /// The enjoying-the-game question.
        std::function<void()> showEnjoyPopup;
        /// The tower screen for a tapped tower (tower screens).
        std::function<void(Tower&)> showTowerPopup;
    };
    Hooks hooks;

    /// Seconds of game time the start waits before raising "Data.Loaded" again.
    static constexpr float kDataLoadedDelay = 0.25f;
    /// Seconds of game time between two checks of the daily reward.
    static constexpr float kDailyCheckSeconds = 5.0f;
    /// Seconds of game time between an eligible wave end and the rating prompt.
    static constexpr float kRateDelay = 2.5f;

    /// Bones earned in `elapsedTime` seconds: people × floor(rate) × periods, where rate
    /// is the "gold_gathering" value, people = min(hut capacity, the worker manager's
    /// farmers) but at least 1,
    /// periods = floor(t / workersMaxTimeBeforeGathering). Whole numbers multiplied in
    /// 32 bits; a product beyond the int range saturates at its end instead of wrapping.
    int CalculateIdleGold(float elapsedTime) const;
    /// Offers the idle income since the last save (on "Scene.Inited" and focus gained).
    void CheckIdleTime();
    /// CheckIdleTime at the local clock reading `now`. Returns the bones handed to the
    /// idle popup, or nullopt when the check stopped before (wave running, no focus,
    /// restart, no or unreadable lastSaveTime, under a minute away).
    std::optional<int> CheckIdleTimeAt(const DateTime& now);
    /// Rating prompt bookkeeping, on every "Wave.End".
    void OnWaveEnd();
    /// The daily-reward watcher: forever, every `waitTime` seconds of game time, raises
    /// "Daily.Available" with true while the daily reward can be claimed.
    Routine CheckForDailyNotification(float waitTime);
    /// Won-wave countdown to the next rating prompt (1 at the start of the game scene).
    int RateCooldown() const { return _rateCooldown; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartSequence();
    Routine RateRoutine();

    int _rateCooldown = 1;
};

}  // namespace dusk::game
