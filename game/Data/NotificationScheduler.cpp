/*
 * Replaces the pending local notifications with a fresh set built from the configuration. The idle
 * time limit is worked out first, then the old notifications are cancelled, and each trigger time
 * gets one new notification whose texts may quote the expected income.
 */
#include "game/Data/NotificationScheduler.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "game/Data/GameTranslations.h"

namespace dusk::game {

void NotificationScheduler::Schedule(LocalNotifications& notifications, const GameData& game,
                                     const GameTranslations& translations,
                                     const std::function<int(float seconds)>& idleGold) {
    if (!game.notifications) return;
    const Notifications& config = *game.notifications;
    if (!config.enabled) return;

    // In seconds: an upgrade value of 2 hours gives 7200. Without the upgrade it stays 0, so the
    // income is asked for 0 seconds.
    float idleCap = 0.0f;
    if (game.upgrades) {
        for (const UpgradeData& upgrade : *game.upgrades) {
            if (upgrade.id != "upgrade_idle_time") continue;
            idleCap = upgrade.GetValue(upgrade.GetSavedLevel()) * 60.0f * 60.0f;
            break;
        }
    }

    // Cancelling comes before the check of the lists, so a configuration with empty lists still
    // clears what was pending.
    notifications.CancelAll();
    notifications.RegisterChannel({"1", "Default Channel", "Generic notifications", 2});
    if (!config.triggerTimes || !config.titles || !config.texts || config.titles->empty() ||
        config.texts->empty())
        return;
    // Taken once, so that all trigger times count from the same moment.
    const DateTime now = DateTime::Now();
    for (float seconds : *config.triggerTimes) {
        const std::string& titleKey =
            (*config.titles)[Random::Range(0, static_cast<int>(config.titles->size()))];
        const std::string& textKey =
            (*config.texts)[Random::Range(0, static_cast<int>(config.texts->size()))];
        // Only the income is capped: with a 7200 second limit, a trigger at 36000 seconds quotes
        // the income of 7200 but still fires at 36000.
        const int gold = idleGold ? idleGold(std::min(seconds, idleCap)) : 0;
        Notification n;
        n.channelId = "1";
        n.title = translations.t(titleKey, gold);
        n.text = translations.t(textKey, gold);
        n.fireTime = now.AddSeconds(seconds);
        n.smallIcon = "icon_0";
        n.largeIcon = "icon_1";
        notifications.Schedule(n);
    }
}

}  // namespace dusk::game
