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

/// Registers the four templates (again: replaced).
void RegisterTownsfolkTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
