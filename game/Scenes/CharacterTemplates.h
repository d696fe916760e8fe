#pragma once
// The templates of game/Characters: the townsfolk (farmer, worker, loot bag, coin label).
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) the townsfolk's templates.
void RegisterCharacterTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
