#pragma once
// Global tuning of the game: the "settings" object of the document. Fields
// marked "accepted, unused" are read and written back but drive nothing.
#include <optional>
#include <vector>

#include "game/Data/AdsSettingsData.h"
#include "game/Data/Language.h"
#include "game/Data/TowerLevelUpgrade.h"

namespace dusk::game {

struct SettingsData {
    float newEnergyEverySeconds = 0;  ///< seconds of play to gain one energy point
    int energyBarCellsMax = 0;        ///< energy cap and number of cells of the energy bar
    int extendedSpotsMaxX = 0;        ///< horizontal reach of the extendable building spots
    int extendedSpotsMaxY = 0;        ///< vertical reach of the extendable building spots
    bool transferEnergyPointsToNextWave =
        false;                       ///< accepted, unused (energy always starts a run at 0)
    bool screenRecording = false;    ///< start the screen-recording service at start-up
    float startBones = 0;            ///< bones of a new player
    float startBolts = 0;            ///< bolts of a new player
    float buildTower = 0;            ///< build time of a level-1 tower, seconds
    float buildHut = 0;              ///< build time of a hut, seconds
    float buildWall = 0;             ///< accepted, unused
    float hpHut = 0;                 ///< health of a hut
    float hpWall = 0;                ///< accepted, unused
    bool showPewTower = false;       ///< show the firing flash when towers shoot
    float spawnEnemiesRangeMin = 4;  ///< nearest spawn distance beyond the town's building distance
    float spawnEnemiesRangeMax =
        4.5f;                       ///< farthest spawn distance beyond the town's building distance
    bool showShootingRange = true;  ///< initial value of the player's show-range option
    float towerDamage = 0;          ///< base bullet damage of a tower
    float towerRof = 0;             ///< base rate of fire of a tower
    float towerRange = 0;           ///< base range of a tower
    float towerCritical = 0;        ///< base critical-hit chance of a tower
    float towerBulletSpeed = 2.5f;  ///< bullet speed
    int bagDissapearWave =
        2;  ///< a loot bag vanishes this many waves after it was dropped; 0 or less: never
    std::optional<AdsSettingsData> adSettings;  ///< ad tuning
    int ratePopupAfterWave = 20;        ///< the rating prompt is offered from this highest wave on
    int ratePopupRepeatIfNegative = 2;  ///< accepted, unused
    int timeSpeedPrice = 1;             ///< bolt price of the battle-speed purchase
    int timeSpeedDuration =
        10;  ///< amount added to the player's `timerSpeed` per battle-speed purchase
    int menuBattleSpeedAtWave = 0;    ///< accepted, unused
    int menuLevelUpAtWave = 0;        ///< highest wave from which the tower level-up button shows
    int menuTroopsEnabledAtWave = 0;  ///< highest wave from which the troops menu opens
    int menuTowersEnabledAtWave = 0;  ///< highest wave from which the towers menu opens
    int menuTasksEnabledAtWave = 0;   ///< highest wave from which the tasks menu opens
    int menuRewardEnabledAtWave = 0;  ///< highest wave from which the daily-reward button shows
    int menuLibraryEnabledAtWave =
        0;  ///< highest wave from which the library (upgrades) menu opens
    int tutorialHutEnabledAfterWave = 0;   ///< accepted, unused
    int tutorialWallEnabledAfterWave = 0;  ///< accepted, unused
    float waveIncreasePercent =
        0.05f;  ///< growth of the wave strength per wave beyond the end of the wave table
    std::optional<std::vector<TowerLevelUpgrade>>
        towerLevelUpgrade;           ///< the minimum tower level steps
    bool darkBackground = false;     ///< use the dark map background
    bool enableTowerTarget = false;  ///< during a wave a tap on the map directs the towers' fire,
                                     ///< and pressing a spot does not open its build selection
    std::optional<std::vector<int>>
        populationGrowth;  ///< farmers gained by winning a wave, indexed by wave number; beyond the
                           ///< end the last entry applies
    float zombieCatchingSpeed = 0;                   ///< lowest speed of a zombie chasing a farmer
    float populationSpeed = 0;                       ///< walking speed of farmers
    float populationPanicSpeed = 0;                  ///< speed of farmers in panic
    float autoBuildingTowerTimer = 0.3f;             ///< accepted, unused
    int tutorialFastTowerBuildAfterWave = 0;         ///< accepted, unused
    int tutorialFastTowerBuildRepeatEveryWave = 0;   ///< accepted, unused
    int tutorialShowMenuOptionAfterWave = 0;         ///< accepted, unused
    int tutorialShowMenuOptionRepeatEveryWave = 0;   ///< accepted, unused
    int tutorialMinimumTowersBeforeWave1 = 3;        ///< accepted, unused
    bool tutorialSkipTechnologyTutorial = false;     ///< skip the power-up steps of the tutorial
    std::optional<std::vector<Language>> languages;  ///< languages offered in the settings screen
    float workersRangeAfterCityOutlineToGather =
        0;  ///< how far beyond the town edge a farmer walks before gathering
    float workersMovementRangeAfterCityOutline =
        0;                                    ///< how far beyond the town edge farmers wander
    float workersMinTimeBeforeGathering = 0;  ///< shortest wait between two gatherings, seconds
    float workersMaxTimeBeforeGathering =
        0;  ///< longest wait between two gatherings, seconds; also the period of idle income
    std::optional<std::vector<int>>
        timeModifiers;  ///< the battle speed factors the speed button cycles through
    int timeModifiersShowAfterWave = 0;        ///< highest wave from which the speed button shows
    bool gainCoinsWhenKillingEnemies = false;  ///< a killed zombie pays its bones at once
    int increaseTimeOnEachTowerUpgrade =
        0;                      ///< seconds added to a tower's build time per level above 1
    int populationLimit = 250;  ///< most farmers the town can hold
    float buildingRepairTickRate =
        0.01f;  ///< seconds between repair ticks while the player holds a building
    int buildingRepairGoldCostPerTick = 1;  ///< bones paid per repair tick
    float buildingRepairAmountPerTick = 1;  ///< health restored per repair tick
    float minMolotovThrowDistance = 1;      ///< nearest throw of a wall's fire-bottle thrower
    float maxMolotovThrowDistance =
        2;  ///< farthest throw of a wall's fire-bottle thrower; radius of its trigger circle
    float minMolotovWaitTime = 0.5f;    ///< shortest pause between throws, seconds
    float maxMolotovWaitTime = 2;       ///< longest pause between throws, seconds
    float molotovDamage = 4;            ///< accepted, unused
    float molotovAreaDamageRange = 1;   ///< radius of the fire bottle's area damage
    float sniperRangeBonus = 2;         ///< range bonus of the sniper power-up
    float gunnerRangeBonus = 0.8f;      ///< range bonus of the gunner power-up
    int startingSpotsXStart = -1;       ///< first column of the starting building spots
    int startingSpotsXEnd = 1;          ///< last column of the starting building spots
    int startingSpotsYStart = -2;       ///< first row of the starting building spots
    int startingSpotsYEnd = 2;          ///< last row of the starting building spots
    float fanPushbackForce = 0.25f;     ///< accepted, unused
    float fanPushbackRange = 40;        ///< size of the fan power-up's push area
    bool enableBuildingRepair = false;  ///< holding a damaged building repairs it
    int decreaseWaveWhenLost = 2;       ///< waves the player is set back from the highest wave
    bool tutorialEnabled = true;        ///< run the tutorial for new players
    float enemyFreezeDuration = 5;      ///< seconds a frozen zombie stays frozen
    int zombiesInWaveLimit =
        200;  ///< spawning waits while more zombies than this have been spawned and not yet removed
    bool autoStartNextWave =
        true;  ///< the next wave starts by itself, and the wave set-back applies at every start
    bool includeBaseValueWhenScalingEnemies =
        true;                            ///< the enemy scaling adds to the configured base value
    bool useExperimentEquations = true;  ///< enemies are scaled by the alternative equations

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("new_energy_every_seconds", self.newEnergyEverySeconds);
        visit("energy_bar_cells_max", self.energyBarCellsMax);
        visit("extended_spots_max_x", self.extendedSpotsMaxX);
        visit("extended_spots_max_y", self.extendedSpotsMaxY);
        visit("transfer_energy_points", self.transferEnergyPointsToNextWave);
        visit("screen_recording", self.screenRecording);
        visit("start_bones", self.startBones);
        visit("start_bolts", self.startBolts);
        visit("tower_build", self.buildTower);
        visit("hut_build", self.buildHut);
        visit("wall_build", self.buildWall);
        visit("hut_hp", self.hpHut);
        visit("wall_hp", self.hpWall);
        visit("show_pew_when_towers_are_firing", self.showPewTower);
        visit("spawn_enemies_at_range_min", self.spawnEnemiesRangeMin);
        visit("spawn_enemies_at_range_max", self.spawnEnemiesRangeMax);
        visit("show_shooting_range", self.showShootingRange);
        visit("tower_damage", self.towerDamage);
        visit("tower_rof", self.towerRof);
        visit("tower_range", self.towerRange);
        visit("tower_critical", self.towerCritical);
        visit("tower_bullet_speed", self.towerBulletSpeed);
        visit("bag_dissapear_wave", self.bagDissapearWave);
        visit("ads_settings", self.adSettings);
        visit("rate_popup_after_wave", self.ratePopupAfterWave);
        visit("rate_popup_repeat_if_negative", self.ratePopupRepeatIfNegative);
        visit("time_speed_price", self.timeSpeedPrice);
        visit("time_speed_duration", self.timeSpeedDuration);
        visit("menu_battle_speed_at_wave", self.menuBattleSpeedAtWave);
        visit("menu_level_up_at_wave", self.menuLevelUpAtWave);
        visit("menu_troops_enabled_at_wave", self.menuTroopsEnabledAtWave);
        visit("menu_towers_enabled_at_wave", self.menuTowersEnabledAtWave);
        visit("menu_tasks_enabled_at_wave", self.menuTasksEnabledAtWave);
        visit("menu_reward_enabled_at_wave", self.menuRewardEnabledAtWave);
        visit("menu_library_enabled_at_wave", self.menuLibraryEnabledAtWave);
        visit("tutorial_hut_enabled_after_wave", self.tutorialHutEnabledAfterWave);
        visit("tutorial_wall_enabled_after_wave", self.tutorialWallEnabledAfterWave);
        visit("no_more_waves_increase_percent", self.waveIncreasePercent);
        visit("tower_level_upgrade", self.towerLevelUpgrade);
        visit("dark_background", self.darkBackground);
        visit("enable_tower_target", self.enableTowerTarget);
        visit("population_growth", self.populationGrowth);
        visit("zombie_catching_speed", self.zombieCatchingSpeed);
        visit("population_speed", self.populationSpeed);
        visit("population_panic_speed", self.populationPanicSpeed);
        visit("auto_building_tower_timer", self.autoBuildingTowerTimer);
        visit("tutorial_fast_tower_build_after_wave", self.tutorialFastTowerBuildAfterWave);
        visit("tutorial_fast_tower_build_repeat_every_wave",
              self.tutorialFastTowerBuildRepeatEveryWave);
        visit("tutorial_show_menu_option_after_wave", self.tutorialShowMenuOptionAfterWave);
        visit("tutorial_show_menu_option_repeat_every_wave",
              self.tutorialShowMenuOptionRepeatEveryWave);
        visit("tutorial_minimum_towers_before_wave_1", self.tutorialMinimumTowersBeforeWave1);
        visit("tutorial_skip_technology_tutorial", self.tutorialSkipTechnologyTutorial);
        visit("languages", self.languages);
        visit("workers_range_after_city_outline_to_gather",
              self.workersRangeAfterCityOutlineToGather);
        visit("workers_movement_range_after_city_outline",
              self.workersMovementRangeAfterCityOutline);
        visit("workers_min_time_before_gathering", self.workersMinTimeBeforeGathering);
        visit("workers_max_time_before_gathering", self.workersMaxTimeBeforeGathering);
        visit("time_modifiers", self.timeModifiers);
        visit("time_modifiers_show_after_wave", self.timeModifiersShowAfterWave);
        visit("gain_coins_when_killing_enemies", self.gainCoinsWhenKillingEnemies);
        visit("increase_time_on_each_tower_upgrade", self.increaseTimeOnEachTowerUpgrade);
        visit("population_limit", self.populationLimit);
        visit("building_repair_tick_rate", self.buildingRepairTickRate);
        visit("building_repair_gold_cost_per_tick", self.buildingRepairGoldCostPerTick);
        visit("building_repair_amount_per_tick", self.buildingRepairAmountPerTick);
        visit("min_molotov_throw_distance", self.minMolotovThrowDistance);
        visit("max_molotov_throw_distance", self.maxMolotovThrowDistance);
        visit("min_molotov_wait_time", self.minMolotovWaitTime);
        visit("max_molotov_wait_time", self.maxMolotovWaitTime);
        visit("molotov_damage", self.molotovDamage);
        visit("molotov_area_damage_range", self.molotovAreaDamageRange);
        visit("sniper_range_bonus", self.sniperRangeBonus);
        visit("gunner_range_bonus", self.gunnerRangeBonus);
        visit("starting_spots_x_start", self.startingSpotsXStart);
        visit("starting_spots_x_end", self.startingSpotsXEnd);
        visit("starting_spots_y_start", self.startingSpotsYStart);
        visit("starting_spots_y_end", self.startingSpotsYEnd);
        visit("fan_pushback_force", self.fanPushbackForce);
        visit("fan_pushback_range", self.fanPushbackRange);
        visit("enable_building_repair", self.enableBuildingRepair);
        visit("decrease_wave_when_lost", self.decreaseWaveWhenLost);
        visit("tutorial_enabled", self.tutorialEnabled);
        visit("enemy_freeze_duration", self.enemyFreezeDuration);
        visit("zombies_in_wave_limit", self.zombiesInWaveLimit);
        visit("auto_start_next_wave", self.autoStartNextWave);
        visit("include_base_value_when_scaling_enemies", self.includeBaseValueWhenScalingEnemies);
        visit("use_experiment_equations", self.useExperimentEquations);
    }
};

}  // namespace dusk::game
