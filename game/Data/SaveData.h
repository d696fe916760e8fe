#pragma once
// The player's whole progress: one record, held by DataManager::data and written
// whole to the save file. Members keep their file names and declaration order;
// the initial values are those of a new player (first start or Reset). Texts that
// may be absent are optional (absent and empty are different in the file).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/Data/BuildingSaveData.h"
#include "game/Data/BuildingSpotSaveData.h"
#include "game/Data/FarmerSaveData.h"
#include "game/Data/PowerUpSaveData.h"
#include "game/Data/QuestCounterSaveData.h"
#include "game/Data/QuestSaveData.h"
#include "game/Data/UpgradeSaveData.h"

namespace dusk::game {

struct SaveData {
    /// Upper-case hyphenated GUID text; given at load when absent or empty.
    std::optional<std::string> userId;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float cameraZ = 0.0f;
    /// Orthographic size; 0 = not yet set.
    float cameraZoom = 0.0f;
    bool initV2 = true;
    bool rateClicked = false;
    /// Enjoying-the-game answer: 0 not asked, 1 yes, 2 no.
    std::int32_t rateLikeGame = 0;
    std::int32_t rateShowedAtWave = 0;
    float bones = 0.0f;
    float bolts = 20.0f;
    float badges = 0.0f;
    /// Experience towards the next badge goal.
    float exp = 0.0f;
    /// Badge goals reached.
    std::int32_t expLevel = 0;
    std::int32_t wave = 0;
    std::int32_t highestWave = 0;
    std::int32_t segmentSpawned = 0;
    std::int32_t segmentUnlocked = 0;
    /// The new-player set-up is done; nothing is saved before.
    bool userInited = false;
    std::int32_t appStarts = 0;
    /// Seconds of real time the app has run, over all runs.
    float timeTotal = 0.0f;
    /// Frame-rate preference: 60 = high, anything else = platform default.
    std::int32_t performance = -1;
    bool allowMusic = true;
    bool allowSound = true;
    bool showRange = true;
    /// Language code in force.
    std::optional<std::string> currentLanguage;
    bool claimedFreeBoost = false;
    std::int32_t rateShowedAt = 0;
    /// The player went to the store's rating page.
    bool ratePositive = false;
    DateTime workerReward;
    DateTime libraryReward;
    std::int32_t speedBoost = 1;
    /// Battle-speed time bought or earned.
    std::int32_t timerSpeed = 0;
    /// Highest wave when a rewarded ad was last watched.
    std::int32_t waveRewardedAdWatched = 0;
    /// 1-based step of the settings list towerLevelUpgrade new towers start at.
    std::int32_t minTowerLevel = 1;
    bool boughtPowerUp = false;
    bool closedAfterPowerUpBought = false;
    float goldGathering = 0.0f;
    float gemsGathering = 0.0f;
    bool hasUsedPressAndBuild = false;
    std::vector<std::int32_t> dailyRewardsClaimed;
    std::vector<std::int32_t> finishedTutorial;
    std::vector<BuildingSpotSaveData> buildingSpotsSaveData;
    DateTime lastDailyRewardClaimed;
    std::vector<UpgradeSaveData> upgradeSaveData;
    std::vector<PowerUpSaveData> powerUpSaveData;
    std::vector<QuestSaveData> questSaveData;
    std::vector<QuestCounterSaveData> questCounterSaveData;
    std::vector<BuildingSaveData> buildingSaveData;
    std::vector<FarmerSaveData> farmerSaveData;
    /// Tower levels whose merge notice has been shown.
    std::vector<std::int32_t> shownMergeLevel;
    /// Local date and time of the last save, in DateTime's general text form.
    std::optional<std::string> lastSaveTime;

    /// The class name in the save file.
    static constexpr const char* kClassName = "SaveData";
    /// Lists every member with its save-file name, in declaration order.
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("userId", self.userId);
        visit("cameraX", self.cameraX);
        visit("cameraY", self.cameraY);
        visit("cameraZ", self.cameraZ);
        visit("cameraZoom", self.cameraZoom);
        visit("initV2", self.initV2);
        visit("rateClicked", self.rateClicked);
        visit("rateLikeGame", self.rateLikeGame);
        visit("rateShowedAtWave", self.rateShowedAtWave);
        visit("bones", self.bones);
        visit("bolts", self.bolts);
        visit("badges", self.badges);
        visit("exp", self.exp);
        visit("expLevel", self.expLevel);
        visit("wave", self.wave);
        visit("highestWave", self.highestWave);
        visit("segmentSpawned", self.segmentSpawned);
        visit("segmentUnlocked", self.segmentUnlocked);
        visit("userInited", self.userInited);
        visit("appStarts", self.appStarts);
        visit("timeTotal", self.timeTotal);
        visit("performance", self.performance);
        visit("allowMusic", self.allowMusic);
        visit("allowSound", self.allowSound);
        visit("showRange", self.showRange);
        visit("currentLanguage", self.currentLanguage);
        visit("claimedFreeBoost", self.claimedFreeBoost);
        visit("rateShowedAt", self.rateShowedAt);
        visit("ratePositive", self.ratePositive);
        visit("workerReward", self.workerReward);
        visit("libraryReward", self.libraryReward);
        visit("speedBoost", self.speedBoost);
        visit("timerSpeed", self.timerSpeed);
        visit("waveRewardedAdWatched", self.waveRewardedAdWatched);
        visit("minTowerLevel", self.minTowerLevel);
        visit("boughtPowerUp", self.boughtPowerUp);
        visit("closedAfterPowerUpBought", self.closedAfterPowerUpBought);
        visit("goldGathering", self.goldGathering);
        visit("gemsGathering", self.gemsGathering);
        visit("hasUsedPressAndBuild", self.hasUsedPressAndBuild);
        visit("dailyRewardsClaimed", self.dailyRewardsClaimed);
        visit("finishedTutorial", self.finishedTutorial);
        visit("buildingSpotsSaveData", self.buildingSpotsSaveData);
        visit("lastDailyRewardClaimed", self.lastDailyRewardClaimed);
        visit("upgradeSaveData", self.upgradeSaveData);
        visit("powerUpSaveData", self.powerUpSaveData);
        visit("questSaveData", self.questSaveData);
        visit("questCounterSaveData", self.questCounterSaveData);
        visit("buildingSaveData", self.buildingSaveData);
        visit("farmerSaveData", self.farmerSaveData);
        visit("shownMergeLevel", self.shownMergeLevel);
        visit("lastSaveTime", self.lastSaveTime);
    }

    /// A record with every member at its zero value (0, false, absent, empty, minimum
    /// date): what a reader starts from, so members a file lacks stay at zero.
    static SaveData Zeroed();

    bool operator==(const SaveData&) const = default;
};

}  // namespace dusk::game
