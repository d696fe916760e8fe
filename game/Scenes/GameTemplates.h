#pragma once
// Every template the game builds, in one list: one registration function per
// game folder whose objects are templates (BuildingTemplates,
// CharacterTemplates, UITemplates), called from here.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) every template of the game. Safe to call again.
void RegisterGameTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
