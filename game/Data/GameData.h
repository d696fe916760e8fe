#pragma once
// The body of the configuration document ("game_data"): every tuning table of the game.
#include <optional>
#include <vector>

#include "game/Data/DailyRewardData.h"
#include "game/Data/EnemyData.h"
#include "game/Data/Notifications.h"
#include "game/Data/PowerUpData.h"
#include "game/Data/QuestData.h"
#include "game/Data/SettingsData.h"
#include "game/Data/TranslationTable.h"
#include "game/Data/UpgradeData.h"
#include "game/Data/Victory.h"

namespace dusk::game {

/// One spawn entry of a wave: a list of numbers (layout owned by the wave manager).
using WaveEntry = std::vector<float>;
/// One wave: its spawn entries.
using WaveData = std::vector<WaveEntry>;

struct GameData {
    std::optional<SettingsData> settings;
    std::optional<Notifications> notifications;
    std::optional<std::vector<EnemyData>> enemies;
    std::optional<std::vector<UpgradeData>> upgrades;
    std::optional<std::vector<WaveData>> waves;                ///< "waves_v2", one entry per wave
    std::optional<std::vector<float>> upgradeBones;            ///< bone price per table row
    std::optional<std::vector<float>> upgradeBolts;            ///< bolt price per table row
    std::optional<std::vector<float>> upgradeBadges;           ///< badge price per table row
    std::optional<std::vector<int>> possibleSpotsBoltsPrice;   ///< bolts to unlock an extended spot
    std::optional<std::vector<DailyRewardData>> dailyRewards;  ///< one per day of the run
    std::optional<std::vector<float>> badgesGoal;              ///< experience goal per badge level
    std::optional<std::vector<QuestData>> quests;
    std::optional<std::vector<PowerUpData>> powerUps;
    std::optional<Victory> victory;
    std::optional<TranslationTable> translations;  ///< language code -> key -> text

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("settings", self.settings);
        visit("notifications", self.notifications);
        visit("enemies", self.enemies);
        visit("upgrades", self.upgrades);
        visit("waves_v2", self.waves);
        visit("upgrade_bones", self.upgradeBones);
        visit("upgrade_bolts", self.upgradeBolts);
        visit("upgrade_badges", self.upgradeBadges);
        visit("possible_spots_bolt_price", self.possibleSpotsBoltsPrice);
        visit("daily_rewards", self.dailyRewards);
        visit("badges_goal", self.badgesGoal);
        visit("quests", self.quests);
        visit("powerups", self.powerUps);
        visit("victory", self.victory);
        visit("translations", self.translations);
    }
};

}  // namespace dusk::game
