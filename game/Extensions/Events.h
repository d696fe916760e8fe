#pragma once
// Every event of the game, with its payload types: raise and listen to these,
// never to a name written out. An event is "subject.happening"; a payload of
// an object is a pointer that may be null where the catalogue says "or none".
#include <cstdint>
#include <string>

#include "game/Extensions/Event.h"

namespace dusk::game {

class Building;
class BuildingSpot;
class PowerUp;
class PowerUpData;
class UIPowerupSpot;
class UpgradeData;
enum class AdType : std::int32_t;

namespace Events {

// Start-up chain.
inline constexpr Event<> DataLoaded{"Data.Loaded"};
inline constexpr Event<> SceneInited{"Scene.Inited"};
inline constexpr Event<> SegmentInited{"Segment.Inited"};
inline constexpr Event<> SegmentChange{"Segment.Change"};
inline constexpr Event<> BuildingLoaded{"Building.Loaded"};

// Town.
inline constexpr Event<> BuildingBuilt{"Building.Built"};
inline constexpr Event<> BuildingDestroyed{"Building.Destroyed"};
/// A spot opened its menu; null: every menu closes.
inline constexpr Event<BuildingSpot*> BuildingSpotOpen{"BuildingSpot.Open"};
/// An extended spot was pressed: its unlock offer opens.
inline constexpr Event<BuildingSpot*> BuildingSpotExtend{"BuildingSpot.Extend"};
/// A hut's or wall's delete button was pressed: the confirmation opens.
inline constexpr Event<Building*> BuildingDelete{"Building.Delete"};
inline constexpr Event<> SpotUnlocked{"Spot.Unlocked"};
inline constexpr Event<> WorkersChange{"Workers.Change"};

// Waves.
inline constexpr Event<> WaveReady{"Wave.Ready"};
inline constexpr Event<> WaveStart{"Wave.Start"};
/// Zombies still to kill.
inline constexpr Event<int> WaveProgress{"Wave.Progress"};
inline constexpr Event<> WaveEnd{"Wave.End"};
inline constexpr Event<> GameOver{"Game.Over"};
inline constexpr Event<> EnemyDied{"Enemy.Died"};
inline constexpr Event<> TargetDied{"Target.Died"};

// Economy.
inline constexpr Event<> WalletUpdate{"Wallet.Update"};
inline constexpr Event<> WalletBones{"Wallet.Bones"};
inline constexpr Event<> WalletBolts{"Wallet.Bolts"};
inline constexpr Event<> WalletBadges{"Wallet.Badges"};
inline constexpr Event<> WalletEnergy{"Wallet.Energy"};
inline constexpr Event<> ExpUpdate{"Exp.Update"};
/// Whether some library upgrade is affordable.
inline constexpr Event<bool> LibraryUpgrade{"Library.Upgrade"};
/// Whether some quest can be claimed.
inline constexpr Event<bool> QuestClaimable{"Quest.Claimable"};
inline constexpr Event<> QuestUpdate{"Quest.Update"};
/// Whether the daily reward can be claimed.
inline constexpr Event<bool> DailyAvailable{"Daily.Available"};

// Upgrades and power-ups: "Upgrade." + id and "PowerUp." + id are raised twice per
// level bought, first with the record, then without a payload.
inline constexpr EventFamily<UpgradeData*> UpgradeLevelData{"Upgrade."};
inline constexpr EventFamily<> UpgradeLevel{"Upgrade."};
inline constexpr EventFamily<PowerUpData*> PowerUpLevelData{"PowerUp."};
inline constexpr EventFamily<> PowerUpLevel{"PowerUp."};
inline constexpr Event<> PowerUpUpdate{"PowerUp.Update"};
inline constexpr Event<PowerUp*> PowerUpActivate{"PowerUp.Activate"};
inline constexpr Event<PowerUp*> PowerUpDeactivate{"PowerUp.Deactivate"};
inline constexpr Event<> PowerUpCellUpdateData{"PowerUpCell.UpdateData"};
/// A text to show on the power-up screen.
inline constexpr Event<std::string> PowerUpPopupShowMessage{"PowerUpPopup.ShowMessage"};
inline constexpr Event<UIPowerupSpot*> PowerUpSpotStartDrag{"PowerUpSpot.StartDrag"};
inline constexpr Event<UIPowerupSpot*> PowerUpSpotDrag{"PowerUpSpot.Drag"};
inline constexpr Event<UIPowerupSpot*> PowerUpSpotEndDrag{"PowerUpSpot.EndDrag"};
inline constexpr Event<> NukeExploded{"Nuke.Exploded"};

// Ads: "Ad." + the new state's name, with the ad's type.
inline constexpr EventFamily<AdType> AdStateChanged{"Ad."};
inline constexpr Event<AdType> AdLoaded{"Ad.Loaded"};
inline constexpr Event<AdType> AdWatched{"Ad.Watched"};
inline constexpr Event<AdType> AdClosed{"Ad.Closed"};
inline constexpr Event<AdType> AdFailedToLoad{"Ad.FailedToLoad"};
inline constexpr Event<> AdTeaserClose{"AdTeaser.Close"};

// Settings and presentation.
inline constexpr Event<> AddTimeSpeed{"Add.TimeSpeed"};
inline constexpr Event<> LanguageChanged{"Language.Changed"};
inline constexpr Event<> SettingsChanged{"Settings.Changed"};
inline constexpr Event<> TowerRange{"Tower.Range"};
inline constexpr Event<> TutorialMode{"Tutorial.Mode"};

}  // namespace Events
}  // namespace dusk::game
