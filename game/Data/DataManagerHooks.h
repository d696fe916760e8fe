#pragma once
// The data manager's seam (game/README.md, "Seams"): what it asks of managers
// and platform services that have no class in the program. Each is optional:
// unset, the data manager does what the game does without that part. A part
// that sets a hook clears it again before it is destroyed.
#include <functional>
#include <string>

namespace dusk::game {

struct SaveData;

struct DataManagerHooks {
    /// Analytics: the player's id after every load of the save record.
    std::function<void(const std::string& userId)> setUserId;
    /// Analytics: one statistics report; `extra` starts with "&type=".
    std::function<void(const std::string& extra)> sendStats;
    /// Ads: true while a rewarded ad is on screen. Unset = there is no ad manager.
    std::function<bool()> isAdBeingWatched;
    /// Ads: the consent flow (update, then load and show the form when required).
    std::function<void()> startConsentFlow;
    /// Game manager: offer the idle income (on focus gained).
    std::function<void()> checkIdleTime;
    /// Game manager: bones earned in the given seconds (notification texts). Unset = 0.
    std::function<int(float seconds)> calculateIdleGold;
    /// Building and worker managers: when the town holds at least one building, replace
    /// the record's building and farmer lists with the town as it stands.
    std::function<void(SaveData& data)> captureTown;
    /// Platform: keep the screen from dimming or sleeping while the app runs.
    std::function<void()> keepScreenAwake;
    /// Platform: start the screen-recording service with the project key.
    std::function<void(const std::string& projectKey)> startScreenRecording;
    /// Platform: switch off the crash reporter's capture of exceptions (on quit).
    std::function<void()> stopExceptionCapture;
};

}  // namespace dusk::game
