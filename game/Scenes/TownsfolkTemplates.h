#pragma once
// The townsfolk's templates: the farmer (tinted parts, face choices, animated
// body), the worker with its barrow, the loot bag and the floating coin label.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

inline constexpr const char* kFarmerTemplate = "Farmer";
inline constexpr const char* kWorkerTemplate = "Worker";
inline constexpr const char* kLootBagTemplate = "LootBag";
inline constexpr const char* kCoinIndicatorTemplate = "CoinIndicator";
/// The enemy record a caught farmer turns into: the configuration's plain zombie.
inline constexpr int kFarmerZombieId = 1;

/// Registers the four templates (again: replaced).
void RegisterTownsfolkTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
