/*
 * Pays income for time away, paces the rating prompt and polls for the daily reward. Idle income
 * starts from a scene event or from the data manager through the hooks set in Awake;
 * CheckIdleTimeAt measures and caps the time since the last save, CalculateIdleGold turns it into
 * an amount, and a popup hook receives the result. Wave ends drive a countdown that starts the
 * delayed rating routine. Nothing here adds the gold to a balance; the amount is only handed on.
 */
#include "game/Managers/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/UpgradeManager.h"

namespace dusk::game {

namespace {

// Kept as doubles so that clamping happens before the cast back to int. Both ends of int are exact
// in a double, so a clamped value always fits.
constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

// The value of an upgrade line at the player's level; 0 when the document lacks it.
float UpgradeValue(const char* id) {
    UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    UpgradeData* upgrade = upgrades ? upgrades->GetUpgrade(id) : nullptr;
    return upgrade ? upgrade->GetValue() : 0.0f;
}

// A whole number kept inside int (NaN counts as 0), as the idle income's factors are.
double WholeFactor(double value) {
    // NaN compares false with both bounds and would pass through the clamp, and casting it to int
    // is undefined.
    if (std::isnan(value)) return 0.0;
    return std::clamp(std::floor(value), kIntMin, kIntMax);
}

}  // namespace

void GameManager::Awake() {
    Listen(*this, Events::WaveEnd, &GameManager::OnWaveEnd);
    Listen(*this, Events::SceneInited, &GameManager::CheckIdleTime);
    if (!SetupSingleton(this, Instance, false)) return;
    if (DataManager* manager = DataManager::Instance.Get()) {
        // The hooks outlive this call, so they hold a Ref and test it each time: once the manager
        // is gone, the check does nothing and the income is 0.
        Ref<GameManager> self(this);
        manager->hooks.checkIdleTime = [self] {
            if (self) self->CheckIdleTime();
        };
        manager->hooks.calculateIdleGold = [self](float seconds) {
            return self ? self->CalculateIdleGold(seconds) : 0;
        };
    }
}

void GameManager::OnDestroy() {
    // A duplicate that lost the singleton setup never set the hooks, so its end must not clear
    // those of the manager in charge.
    if (Instance.Get() != this) return;
    if (DataManager* manager = DataManager::Instance.Get()) {
        manager->hooks.checkIdleTime = nullptr;
        manager->hooks.calculateIdleGold = nullptr;
    }
}

void GameManager::Start() {
    StartRoutine(StartSequence());
}

Routine GameManager::StartSequence() {
    // After a restart the data manager's own raises came before this scene existed.
    const DataManager* manager = DataManager::Instance.Get();
    if (manager && manager->IsDataLoaded()) {
        co_await WaitForSeconds{kDataLoadedDelay};
        EventBroker::ExecuteEvent(Events::DataLoaded);
    }
    // Started last, so the first daily check comes a full interval after any repeated load event.
    StartRoutine(CheckForDailyNotification(kDailyCheckSeconds));
}

Routine GameManager::CheckForDailyNotification(float waitTime) {
    for (;;) {
        co_await WaitForSeconds{waitTime};
        const DataManager* manager = DataManager::Instance.Get();
        if (manager && manager->CanClaimDaily())
            EventBroker::ExecuteEvent(Events::DailyAvailable, true);
    }
}

int GameManager::CalculateIdleGold(float elapsedTime) const {
    const double rate = WholeFactor(UpgradeValue("gold_gathering"));
    // Leaves before the period is looked at, so a town without the upgrade logs no warning about
    // it.
    if (rate == 0.0) return 0;
    const int huts = hooks.totalHutCapacity ? hooks.totalHutCapacity() : 0;
    const WorkerManager* workers = WorkerManager::Instance.Get();
    const int farmers = workers ? workers->GetTotalWorkers() : 0;
    // With 5 hut places and 3 farmers, 3 people count; with no huts or no workers, 1 still does.
    const double people = std::max(std::min(huts, farmers), 1);
    const SettingsData* settings = CurrentData::Settings();
    const float period = settings ? settings->workersMaxTimeBeforeGathering : 0.0f;
    // Written as "not greater" so that NaN is refused along with zero and negatives, which keeps
    // the division below valid.
    if (!(period > 0.0f)) {
        Log::Warning("Idle", "workers_max_time_before_gathering is {}: no idle income", period);
        return 0;
    }
    // Only full periods pay: 125 seconds at a period of 10 give 12, so 3 people at a rate of 2
    // earn 72.
    const double periods = WholeFactor(elapsedTime / period);
    // Each factor is a whole number inside int, so the double product is exact whenever
    // the result fits an int; beyond that it saturates rather than wrap to a loss.
    return static_cast<int>(std::clamp(people * rate * periods, kIntMin, kIntMax));
}

void GameManager::CheckIdleTime() {
    CheckIdleTimeAt(DateTime::Now());
}

std::optional<int> GameManager::CheckIdleTimeAt(const DateTime& now) {
    if (WaveManager* waves = WaveManager::Instance.Get(); waves && waves->IsWaveActive())
        return std::nullopt;
    const DataManager* manager = DataManager::Instance.Get();
    if (!manager || !manager->Focus() || manager->reloading) return std::nullopt;
    const std::optional<std::string>& saved = manager->data.lastSaveTime;
    if (!saved || saved->empty()) return std::nullopt;
    const std::optional<DateTime> last = DateTime::ParseGeneral(*saved);
    if (!last) {
        Log::Warning("Idle", "last save time \"{}\" is unreadable: no idle income", *saved);
        return std::nullopt;
    }
    const float elapsed = static_cast<float>(now.SecondsSince(*last));
    // A clock set back since the save gives a negative span, which ends here too.
    if (elapsed < 60.0f) return std::nullopt;
    // The upgrade counts whole hours.
    const float cap = std::trunc(UpgradeValue("upgrade_idle_time")) * 3600.0f;
    // An upgrade value of 2.5 caps the time at 7200 seconds, so three hours away pay for two.
    // Without the upgrade the cap is 0 and the popup is handed 0.
    const int gold = CalculateIdleGold(std::min(elapsed, cap));
    if (hooks.showIdlePopup) hooks.showIdlePopup(gold);
    return gold;
}

void GameManager::OnWaveEnd() {
    const DataManager* manager = DataManager::Instance.Get();
    const SettingsData* settings = CurrentData::Settings();
    if (!manager || !settings || manager->data.ratePositive) return;
    if (manager->data.highestWave < settings->ratePopupAfterWave) return;
    // Starting at 1, the first eligible wave end reaches 0 and prompts. The next one goes to -1
    // and is reset to 3, then 2, 1 and 0 follow, so later prompts come on every fourth eligible
    // wave end. Wave ends turned away above do not move the countdown.
    _rateCooldown -= 1;
    if (_rateCooldown < 0) _rateCooldown = 3;
    if (_rateCooldown == 0) StartRoutine(RateRoutine());
}

Routine GameManager::RateRoutine() {
    co_await WaitForSeconds{kRateDelay};
    DataManager* manager = DataManager::Instance.Get();
    if (!manager) co_return;
    // Read after the delay, so an answer recorded during the wait decides which popup appears.
    switch (manager->data.rateLikeGame) {
        case 1:
            if (hooks.showRatePopup) hooks.showRatePopup();
            break;
        case 0:
            if (hooks.showEnjoyPopup) hooks.showEnjoyPopup();
            break;
        default:  // the player said no: nothing more is asked
            break;
    }
    // Noted in all three cases, even when no popup was shown.
    manager->data.rateShowedAtWave = manager->data.highestWave;
}

void GameManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["rateCooldown"] = _rateCooldown;
}

}  // namespace dusk::game
