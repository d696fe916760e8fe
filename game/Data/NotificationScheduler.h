#pragma once
// The local notifications for the time the app is away: every scheduled one is
// cancelled, then one per configured trigger time is scheduled on channel "1",
// with a random title and text that may name the idle income by then.
#include <functional>

#include "engine/platform/LocalNotifications.h"
#include "game/Data/GameData.h"

namespace dusk::game {

class GameTranslations;

class NotificationScheduler {
public:
    /// Schedules from the document's "notifications"; `idleGold` gives the bones earned
    /// in a number of seconds (unset: 0). Nothing happens when they are disabled.
    static void Schedule(LocalNotifications& notifications, const GameData& game,
                         const GameTranslations& translations,
                         const std::function<int(float seconds)>& idleGold);
};

}  // namespace dusk::game
