#pragma once
// The templates of game/Characters: the farmer and its pictures.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "Farmer".
void RegisterCharacterTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
